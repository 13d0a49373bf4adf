// The committed match city: what the rest of the game relies on in assets/scenes/GameMini.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/PathManager.h"
#include "game/world/RoadPoint.h"

using namespace engine;
using Point = PathManager::Point;

namespace {

/// A collider's footprint on the ground (the city has only unrotated boxes inside the walls).
struct Footprint {
  // Edges on the ground plane, with x0 below x1 and z0 below z1 for a box of positive size; height
  // is dropped.
  float x0, z0, x1, z1;
  // Adds the box's centre offset without turning or scaling it. A box at x = 10 with no offset and
  // size 6 covers x 7 to 13.
  static Footprint Of(BoxCollider* box) {
    const Vector3 p = box->transform()->position() + box->center();
    const Vector3 h = box->size() * 0.5f;
    return {p.x - h.x, p.z - h.z, p.x + h.x, p.z + h.z};
  }
  // The margin widens the box on every side and the edges do not count. With x0 = 7 and a margin
  // of 1.5, x = 5.6 is inside and 5.5 is not.
  bool Contains(float x, float z, float margin = 0.0f) const {
    return x > x0 - margin && x < x1 + margin && z > z0 - margin && z < z1 + margin;
  }
  // Strict comparisons let two buildings share an edge without counting as an overlap.
  bool Overlaps(const Footprint& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// gtest builds a new fixture for each test, so the scene is loaded afresh every time and a test
// may rewrite paths->points, as the graph test does.
class CityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");  // the committed scene, not a build copy
    // The layer table is read from the current resource root, so the reload has to follow SetRoot.
    Layers::Reload();
  }
  CityTest() {
    PhysicsWorld::Install(engine);
    // Errors are collected only while the scene loads. The listener captures this fixture, so it
    // is taken off again right after the load and cannot outlive it.
    Log::SetListener([this](const LogLine& line) {
      if (line.level == LogLevel::Error) loadErrors.push_back(line.text);
    });
    loaded = SceneManager::LoadSceneImmediate("GameMini");
    Log::SetListener(nullptr);
    engine.Tick(Time::fixedDeltaTime);
    paths = PathManager::Instance();
    // A failed load or a missing object leaves these pointers null, which is why tests assert them
    // before use.
    if (auto* go = GameObject::Find("Buildings")) buildings = go->transform();
  }
  // The destructor body runs before the members are destroyed, so the scene is reset while engine
  // still exists.
  ~CityTest() override { SceneManager::Reset(); }

  // Reads only the first character: a name starting with "3" gives 3, while an empty name or one
  // starting with a letter gives -1. The cast is needed because isdigit is undefined for negative
  // char values.
  static int Level(const std::string& name) {
    return std::isdigit(static_cast<unsigned char>(name[0])) ? name[0] - '0' : -1;
  }

  Engine engine;
  bool loaded = false;
  std::vector<std::string> loadErrors;
  PathManager* paths = nullptr;
  Transform* buildings = nullptr;
};

TEST_F(CityTest, BuildingsCarryTheirLevelFirstAndRiseTowardTheCentre) {
  ASSERT_TRUE(loaded);
  ASSERT_NE(buildings, nullptr);
  ASSERT_GE(buildings->childCount(), 55);
  std::map<int, std::vector<float>> distances;
  std::vector<Footprint> prints;
  for (Transform* t : buildings->children()) {
    GameObject* go = t->gameObject();
    const int level = Level(go->name());
    ASSERT_GE(level, 1) << go->name();
    ASSERT_LE(level, 5) << go->name();
    EXPECT_EQ(go->layer, Layers::NameToLayer("Building")) << go->name();
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << go->name();
    EXPECT_FALSE(box->isTrigger()) << go->name();
    EXPECT_GT(box->size().x, 0.0f);
    EXPECT_GT(box->size().y, 0.0f);
    EXPECT_GT(box->size().z, 0.0f);
    const Vector3 p = t->position();
    distances[level].push_back(std::sqrt(p.x * p.x + p.z * p.z));
    prints.push_back(Footprint::Of(box));
  }
  // Mean distance from the centre falls with every level up.
  float previous = 1e9f;
  // Only the means are compared, so a single building may stand farther out than one of a lower
  // level. The large starting value lets level 1 pass.
  for (int level = 1; level <= 5; ++level) {
    // The map's operator[] creates an empty list for a level that never occurred, and this stops
    // the test before the mean divides by zero.
    ASSERT_FALSE(distances[level].empty()) << "no building of level " << level;
    float sum = 0.0f;
    for (float d : distances[level]) sum += d;
    const float mean = sum / static_cast<float>(distances[level].size());
    EXPECT_LT(mean, previous) << "level " << level;
    previous = mean;
  }
  // Visits each pair once. The loop above added one footprint per child in order, so index i also
  // finds the building's name.
  for (size_t i = 0; i < prints.size(); ++i)
    for (size_t j = i + 1; j < prints.size(); ++j)
      EXPECT_FALSE(prints[i].Overlaps(prints[j]))
          << buildings->GetChild(static_cast<int>(i))->gameObject()->name() << " overlaps "
          << buildings->GetChild(static_cast<int>(j))->gameObject()->name();
}

TEST_F(CityTest, EveryCrossingIsAnAreaTriggerWithItsPointAndNeighbours) {
  ASSERT_NE(paths, nullptr);
  Transform* root = paths->crossPointRoot.get();
  ASSERT_NE(root, nullptr);
  // With the root at the origin, the local positions compared below also serve as world positions,
  // which other tests use as ray origins.
  EXPECT_EQ(root->position(), Vector3::zero);
  // Points and children must match one to one, because a point's id is used as its child index.
  ASSERT_EQ(paths->pointMax(), root->childCount());
  EXPECT_GE(paths->pointMax(), 30);
  EXPECT_LE(paths->pointMax(), 60);
  for (const Point& p : paths->points) {
    GameObject* go = root->GetChild(p.id)->gameObject();
    EXPECT_EQ(p.child.get(), go) << "point " << p.id;
    EXPECT_EQ(go->name(), "road_" + std::to_string(p.id));
    EXPECT_EQ(go->layer, Layers::NameToLayer("Area"));
    EXPECT_TRUE(go->CompareTag("RoadPoint"));
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    auto* road = go->GetComponent<RoadPoint>();
    ASSERT_NE(road, nullptr);
    // The graph data is held both in the RoadPoint component and in the manager's point, and the
    // two must agree.
    EXPECT_EQ(road->closePoints, p.closePoints);
    EXPECT_EQ(road->allowPlayerGenerate, p.allowPlayerSpawner);
    EXPECT_EQ(road->edgePoint, p.isEdgePoint);
    EXPECT_EQ(p.position, go->transform()->localPosition());
    EXPECT_GE(p.pathCount(), 1) << "point " << p.id;
    if (p.pathCount() == 1) {
      // A road's dead end lies at the water: nobody starts or appears there.
      EXPECT_TRUE(p.isEdgePoint) << "point " << p.id;
      EXPECT_FALSE(p.allowPlayerSpawner) << "point " << p.id;
      EXPECT_FALSE(p.allowNpcSpawner) << "point " << p.id;
    }
  }
}

TEST_F(CityTest, TheStoredGraphIsWhatTheRaysFindAndHangsTogether) {
  ASSERT_NE(paths, nullptr);
  // A copy is needed because GeneratePath rebuilds paths->points in place.
  const std::vector<Point> stored = paths->points;
  paths->GeneratePath();
  ASSERT_EQ(paths->points.size(), stored.size());
  for (size_t i = 0; i < stored.size(); ++i)
    EXPECT_EQ(paths->points[i].closePoints, stored[i].closePoints)
        << "point " << i << " is stale; run the citygen target";

  // Streets are straight and two-way: a neighbour sees us back from the opposite side.
  for (const Point& p : stored)
    for (int slot = 0; slot < 4; ++slot) {
      const int n = p.closePoints[slot];
      if (n < 0) continue;
      ASSERT_LT(n, static_cast<int>(stored.size()));
      // Slot 0 leads toward +z and slot 1 toward +x, with their opposites two slots on. A
      // neighbour in slot 3 must therefore hold this point in slot (3 + 2) % 4 = 1.
      EXPECT_EQ(stored[n].closePoints[(slot + 2) % 4], p.id) << p.id << " -> " << n;
    }

  // A breadth-first walk from crossing 0. Crossings are marked when queued, so none is queued
  // twice, and since streets are two-way, reaching all from 0 means all reach each other.
  std::vector<bool> seen(stored.size(), false);
  std::deque<int> queue{0};
  seen[0] = true;
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    for (int n : stored[i].closePoints)
      if (n >= 0 && !seen[n]) {
        seen[n] = true;
        queue.push_back(n);
      }
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "crossing " << i << " cannot be reached from 0";

  EXPECT_GE(paths->GetGeneratorPoints(nullptr, 0.0f).size(), 10u);
  EXPECT_FALSE(paths->GetEdgePoints().empty());
  // Dead ends are left out by the path count, so this asks for a real junction where players may
  // not start.
  const bool someWithoutStart = std::any_of(stored.begin(), stored.end(),
                                            [](const Point& p) { return p.pathCount() > 2 && !p.allowPlayerSpawner; });
  EXPECT_TRUE(someWithoutStart);
}

TEST_F(CityTest, CarMarkersStandOnStreetsClearOfBuildings) {
  ASSERT_NE(paths, nullptr);
  ASSERT_NE(buildings, nullptr);
  Transform* cars = paths->carPointRoot.get();
  ASSERT_NE(cars, nullptr);
  ASSERT_GE(cars->childCount(), 10);
  std::vector<Footprint> prints;
  for (Transform* t : buildings->children())
    prints.push_back(Footprint::Of(t->gameObject()->GetComponent<BoxCollider>()));
  for (Transform* car : cars->children()) {
    const Vector3 c = car->position();
    for (size_t i = 0; i < prints.size(); ++i)
      EXPECT_FALSE(prints[i].Contains(c.x, c.z, 1.5f)) << car->gameObject()->name() << " is in a building";
    // On the stretch between two neighbouring crossings, within the street's width, facing along it.
    bool onStreet = false;
    // Slots 0 and 1 are enough, since each street is seen from its end with the lower z or x. The
    // !onStreet condition also keeps later points from overwriting a match.
    for (const Point& p : paths->points)
      for (int slot = 0; slot < 2 && !onStreet; ++slot) {
        const int n = p.closePoints[slot];
        if (n < 0) continue;
        const Vector3 a = p.position, b = paths->points[n].position;
        const Vector3 box = p.child->GetComponent<BoxCollider>()->size();
        const bool alongZ = slot == 0;
        const float lateral = alongZ ? std::fabs(c.x - a.x) : std::fabs(c.z - a.z);
        const float along = alongZ ? c.z : c.x;
        const float lo = alongZ ? a.z : a.x, hi = alongZ ? b.z : b.x;
        const Vector3 heading = car->forward();
        const float facing = alongZ ? std::fabs(heading.z) : std::fabs(heading.x);
        // The crossing's box gives the street width: 12 wide allows 6 to either side of the middle
        // line. The absolute heading accepts both driving directions, and 0.99 allows about 8
        // degrees of turn.
        onStreet = lateral <= (alongZ ? box.x : box.z) * 0.5f && along > lo && along < hi && facing > 0.99f;
      }
    EXPECT_TRUE(onStreet) << car->gameObject()->name() << " at (" << c.x << ", " << c.z << ")";
  }
}

TEST_F(CityTest, TheSceneLoadsWithoutLoaderErrors) {
  ASSERT_TRUE(loaded);
  // Engine component types of modules this suite does not link (camera, light, navigation
  // ground) are unknown here; anything else the loader reports is a fault of the file.
  for (const std::string& text : loadErrors) EXPECT_NE(text.find("unknown component type"), std::string::npos) << text;
}

// Outward in every direction: the sea's trigger, then the solid shore that keeps walkers in,
// then the edge walls, triggers that remove a car still driving.
TEST_F(CityTest, TheShoreKeepsWalkersInWithTheSeaAndTheEdgeWallsBeyond) {
  ASSERT_TRUE(loaded);
  // The solid shore and the edge wall triggers share the "Wall" layer, so the rays tell them apart
  // by trigger handling and starting point.
  const uint32_t walls = LayerMask::GetMask({"Wall"}), sea = LayerMask::GetMask({"Default"});
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(testing::Message() << i * 22.5f << " degrees");
    const float a = static_cast<float>(i) * 22.5f * 3.14159265f / 180.0f;
    // Angle 0 points along +z and 90 degrees along +x. The vector has length 1, so offsets along
    // it are in world units.
    const Vector3 out(std::sin(a), 0, std::cos(a));
    RaycastHit shore, water, edge;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, out, shore, 300.0f, walls, QueryTriggers::Ignore)) << "no shore";
    EXPECT_GT(shore.distance, 180.0f);
    EXPECT_LT(shore.distance, 215.0f);
    // The ray stops at the first "Default" collider, so anything on that layer standing before the
    // sea fails the name check.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, out, water, 300.0f, sea)) << "no sea";
    EXPECT_TRUE(water.collider->isTrigger() && water.collider->gameObject()->name() == "Sea")
        << water.collider->gameObject()->name() << " at " << water.distance;
    EXPECT_LT(water.distance, shore.distance) << "walkers cannot reach the sea";
    // Starts 5 units past the shore hit, so that the barrier itself is not found again on the same
    // layer.
    ASSERT_TRUE(Physics::Raycast(shore.point + out * 5.0f, out, edge, 80.0f, walls)) << "no edge wall";
    EXPECT_TRUE(edge.collider->isTrigger());
    EXPECT_EQ(edge.collider->gameObject()->name(), "Wall");
    std::array<Collider*, 4> between{};
    // Probes a small sphere just short of the edge wall; finding the sea there shows that the
    // water reaches the wall without a gap.
    const int n = Physics::OverlapSphereNonAlloc(edge.point - out * 1.0f, 0.5f, between, sea);
    EXPECT_TRUE(std::any_of(between.begin(), between.begin() + n, [](Collider* c) {
      return c->gameObject()->name() == "Sea";
    })) << "the sea stops short of the edge wall";
  }
  EXPECT_NE(GameObject::Find("Ground"), nullptr);
  EXPECT_NE(GameObject::Find("WeedRing"), nullptr);
}

// A car reaching a dead end must meet the sea first, or it would turn back to point 0 there.
TEST_F(CityTest, EveryRoadToADeadEndRunsIntoTheSeaBeforeTheDeadEnd) {
  ASSERT_NE(paths, nullptr);
  // Counted so that a city without dead ends fails at the end instead of passing with nothing
  // checked.
  int deadEnds = 0;
  for (const Point& end : paths->points) {
    if (end.pathCount() != 1) continue;
    ++deadEnds;
    // Relies on the path count of 1 just checked: one slot holds a neighbour, so the search result
    // can be dereferenced.
    const int from = *std::find_if(end.closePoints.begin(), end.closePoints.end(), [](int n) { return n >= 0; });
    const Vector3 start = paths->points[from].position;
    const Vector3 along = (end.position - start).normalized();
    const Vector3 size = end.child->GetComponent<BoxCollider>()->size();
    // Distance to the near face of the dead end's box, where a car would first touch it. With
    // centres 60 apart and a box 12 deep along the road this is 60 - 6 = 54, so the sea must be
    // hit before 54.
    const float endFace = Vector3::Distance(start, end.position) - 0.5f * (std::fabs(along.x) > 0.5f ? size.x : size.z);
    RaycastHit water;
    // Crossing boxes are on the "Area" layer, so this mask lets the ray leave the start crossing
    // without hitting its box.
    ASSERT_TRUE(Physics::Raycast(start, along, water, 300.0f, LayerMask::GetMask({"Default"}))) << "point " << end.id;
    EXPECT_EQ(water.collider->gameObject()->name(), "Sea") << "point " << end.id;
    EXPECT_LT(water.distance, endFace) << "point " << end.id << ": the dead end comes before the sea";
  }
  EXPECT_GE(deadEnds, 1) << "no road runs into the sea";
}

}  // namespace
