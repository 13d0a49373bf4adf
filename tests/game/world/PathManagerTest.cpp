/*
 * Builds an eight-point street plan from trigger boxes and checks the crossing graph made from it:
 * neighbours, start points, nearest point, path search, corners, and saving and loading. The
 * fixture places the boxes and ticks the engine once so that physics knows them. A test then sets
 * flags on the road points, calls GeneratePath and queries the result; until that call the graph
 * is empty. Point ids follow child order under crossPointRoot, so expected ids are indices into
 * kPlan, except where a test writes the points by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/utils/MyRandom.h"
#include "game/world/PathManager.h"
#include "game/world/RoadPoint.h"

using namespace engine;
using Point = PathManager::Point;

namespace {

// A small street plan, metres (x, z), in child order:
//
//            7
//            |
//     3 ---- 4
//     |      |
//     0 ---- 1 ---- 2                 6   (120 m past 2: out of ray range)
//            |
//            5
//
// 1 is a full crossing, 4 a T, 0 and 3 bends, 2, 5 and 7 dead ends, 6 alone.
const Vector3 kPlan[] = {{0, 0, 0},   {40, 0, 0},   {80, 0, 0},  {0, 0, 40},
                         {40, 0, 40}, {40, 0, -40}, {200, 0, 0}, {40, 0, 80}};

// Unlike a fixture with SetUp, all the work is in the constructor, so `manager` and the road
// points are ready when a test body starts. GeneratePath is left to the tests, as some need the
// empty graph or must set flags first.
class PathManagerTest : public ::testing::Test {
 protected:
  PathManagerTest() {
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Layers::Reload();
    Log::ResetForTests();
    PhysicsWorld::Install(engine);
    manager = GameObject::Create("PathManager")->AddComponent<PathManager>();
    auto* root = GameObject::Create("CrossPoints");
    manager->crossPointRoot = root->transform();
    for (const Vector3& p : kPlan) {
      auto* go = GameObject::Create("cross", root->transform());
      go->layer = Layers::NameToLayer("Area");
      go->tag = "RoadPoint";
      go->transform()->set_localPosition(p);
      auto* box = go->AddComponent<BoxCollider>();
      // Half the width is 5 m, which the corner test relies on: pulled in by 2.5 m, the corners
      // lie 2.5 m from the centre.
      box->set_size({10, 4, 10});
      box->set_isTrigger(true);
      go->AddComponent<RoadPoint>();
    }
    engine.Tick(Time::fixedDeltaTime);  // the boxes reach the physics world
  }

  // Goes by child index and not by name, so it works both before and after GeneratePath renames
  // the crossings to road_0, road_1 and so on.
  RoadPoint* Road(int i) { return manager->crossPointRoot->GetChild(i)->gameObject()->GetComponent<RoadPoint>(); }

  // Keeps the order of the list, so comparisons check order as well as content. Entries must not
  // be null.
  static std::vector<int> Ids(const std::vector<Point*>& list) {
    std::vector<int> ids;
    for (const Point* p : list) ids.push_back(p->id);
    return ids;
  }

  bool Logged(const std::string& text) {
    // Held in a variable so that begin() and end() belong to the same container.
    auto lines = Log::Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
  }

  Engine engine;
  PathManager* manager = nullptr;
};

TEST_F(PathManagerTest, GeneratePathFindsTheNeighbourAlongEachAxisWithinRayRange) {
  // Flags are set on the road points before the build, because GeneratePath copies them into the
  // graph's points.
  Road(4)->allowPlayerGenerate = false;
  Road(2)->edgePoint = true;
  Road(5)->allowNpcGenerate = false;
  manager->GeneratePath();

  ASSERT_EQ(manager->pointMax(), 8);
  using Slots = std::array<int, 4>;  // +z, +x, -z, -x
  // Point 1 at (40, 0, 0) reads {4, 2, 5, 0}: 4 to the north, 2 east, 5 south, 0 west. Point 2 has
  // -1 to the east although 6 lies on that line, because 120 m is beyond the ray.
  const Slots expected[] = {{3, 1, -1, -1}, {4, 2, 5, 0},    {-1, -1, -1, 1},  {-1, 4, 0, -1},
                            {7, -1, 1, 3},  {1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, 4, -1}};
  for (int i = 0; i < 8; ++i) {
    const Point& p = manager->points[i];
    EXPECT_EQ(p.id, i);
    EXPECT_EQ(p.closePoints, expected[i]) << "point " << i;
    EXPECT_EQ(Road(i)->closePoints, expected[i]) << "road point " << i;
    EXPECT_EQ(p.child.get(), manager->crossPointRoot->GetChild(i)->gameObject());
    EXPECT_EQ(p.child->name(), "road_" + std::to_string(i));
    EXPECT_EQ(p.child->layer, Layers::NameToLayer("Area")) << "the crossing goes back on Area";
    EXPECT_EQ(p.position, kPlan[i]);
  }
  // The offset is the neighbour's position less the point's own: (40, 0, -40) - (40, 0, 0) = (0,
  // 0, -40) for point 5 seen from 1.
  EXPECT_EQ(Road(1)->closeOffsetPos[2], Vector3(0, 0, -40));
  EXPECT_EQ(Road(2)->closeOffsetPos[1], Vector3::zero) << "no neighbour, no offset";
  EXPECT_FALSE(manager->points[4].allowPlayerSpawner);
  EXPECT_TRUE(manager->points[2].isEdgePoint);
  EXPECT_FALSE(manager->points[5].allowNpcSpawner);
  EXPECT_TRUE(manager->points[0].allowPlayerSpawner && manager->points[0].allowNpcSpawner &&
              !manager->points[0].isEdgePoint);

  manager->GeneratePath();
  EXPECT_EQ(manager->pointMax(), 8) << "a second build replaces the first";
}

TEST_F(PathManagerTest, LeaderStartsNeedThreeNeighboursAndAvoidTheBlockedPointAndItsNeighbours) {
  manager->GeneratePath();
  struct Case {
    int block;  // -1: no blocked point
    std::vector<int> expected;
  };
  // Only 1 and 4 have three neighbours or more. Blocking 0 or 2 also rules out their neighbour 1
  // and leaves 4; blocking 1 or 4 rules out both, as they are neighbours; 6 has none and rules out
  // nothing else.
  for (const Case& c : std::vector<Case>{{-1, {1, 4}}, {0, {4}}, {2, {4}}, {1, {}}, {4, {}}, {6, {1, 4}}}) {
    const Point* block = c.block < 0 ? nullptr : manager->GetPoint(c.block);
    EXPECT_EQ(Ids(manager->GetGeneratorPoints(block, 50.0f)), c.expected) << "blocked " << c.block;
  }
  // Changed on the built graph, not on the road point, and it takes effect without a new build.
  manager->points[4].allowPlayerSpawner = false;
  EXPECT_EQ(Ids(manager->GetGeneratorPoints(nullptr, 0.0f)), std::vector<int>{1});
}

TEST_F(PathManagerTest, RandomLeaderStartsAreDistinctGeneratorPoints) {
  manager->GeneratePath();
  QorUtils::MyRandom::SetSeed(7);
  auto picks = Ids(manager->GetRndGeneratePoints(nullptr, 0.0f));
  QorUtils::MyRandom::ResetSeed();
  // The order of the picks is random, so they are sorted first. Equality then also shows that no
  // point was picked twice.
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(picks, (std::vector<int>{1, 4}));
}

TEST_F(PathManagerTest, GetPointClampsAndAnEmptyGraphAnswersNull) {
  // These five run before GeneratePath, so each query has to cope with a graph without points.
  EXPECT_EQ(manager->GetPoint(0), nullptr);
  EXPECT_EQ(manager->GetClosestPoint(Vector3::zero, false), nullptr);
  EXPECT_EQ(manager->GetRndEdgePoint(), nullptr);
  EXPECT_TRUE(manager->GetPointEdgePositions(0).empty());
  EXPECT_TRUE(manager->GetPathToOther(0, 0).empty());

  manager->GeneratePath();
  EXPECT_EQ(manager->GetPoint(-1)->id, 0);
  EXPECT_EQ(manager->GetPoint(manager->pointMax())->id, 7);
  EXPECT_EQ(manager->GetPoint(3)->id, 3);
}

TEST_F(PathManagerTest, ClosestPointPrefersTheEarlierOfEquallyNearPoints) {
  manager->GeneratePath();
  // (20, 0, 0) is 20 m from both 0 and 1; (20, 0, 20) is equally near 0, 1, 3 and 4.
  EXPECT_EQ(manager->GetClosestPoint({20, 0, 0}, false)->id, 0);
  EXPECT_EQ(manager->GetClosestPoint({20, 0, 20}, true)->id, 0);
  // One metre past the middle 1 and 4 are equally near, and the lower id wins again.
  EXPECT_EQ(manager->GetClosestPoint({21, 0, 20}, false)->id, 1);
  EXPECT_EQ(manager->GetClosestPoint({40, 30, 0}, false)->id, 1) << "height counts too";
  EXPECT_EQ(manager->GetClosestPoint({190, 0, 0}, false)->id, 6);
}

TEST_F(PathManagerTest, PathSearchWalksTheEdgesAndReportsUnreachableTargets) {
  manager->GeneratePath();
  EXPECT_EQ(manager->GetPathToOther(5, 5), std::vector<int>{5});
  EXPECT_EQ(manager->GetPathToOther(2, 5), (std::vector<int>{2, 1, 5}));
  const auto toTop = manager->GetPathToOther(0, 7);
  // Both 0, 1, 4, 7 and 0, 3, 4, 7 have three edges. The loop accepts either, while the log line
  // below settles on the way through 3, the first neighbour slot of 0.
  ASSERT_EQ(toTop.size(), 4u);
  EXPECT_EQ(toTop.front(), 0);
  EXPECT_EQ(toTop.back(), 7);
  for (size_t i = 0; i + 1 < toTop.size(); ++i) {
    const auto& near = manager->points[toTop[i]].closePoints;
    EXPECT_NE(std::find(near.begin(), near.end(), toTop[i + 1]), near.end()) << "step " << i << " is no edge";
  }
  EXPECT_TRUE(Logged("最短路径:0,3,4,7"));

  EXPECT_TRUE(manager->GetPathToOther(0, 6).empty());
  EXPECT_TRUE(Logged("不存在路径..."));
  EXPECT_TRUE(manager->GetPathToOther(0, 99).empty()) << "an id outside the graph is unreachable";
  EXPECT_TRUE(manager->GetPathToOther(-1, 0).empty());
}

TEST_F(PathManagerTest, PathSearchReturnsTheFewestEdgesWhenASameDepthPointAlsoLeadsThere) {
  // One-way edges 0 -> 1, 0 -> 2 and 1 -> 2: the target is one step away, and 1 (expanded
  // before the target) must not make itself the target's parent.
  manager->points.resize(3);
  for (int i = 0; i < 3; ++i) manager->points[i].id = i;
  manager->points[0].closePoints = {1, 2, -1, -1};
  manager->points[1].closePoints = {-1, 2, -1, -1};
  EXPECT_EQ(manager->GetPathToOther(0, 2), (std::vector<int>{0, 2}));
}

TEST_F(PathManagerTest, EdgePointsAndCarPointsComeFromTheSceneData) {
  Road(2)->edgePoint = true;
  Road(6)->edgePoint = true;
  manager->GeneratePath();
  EXPECT_EQ(Ids(manager->GetEdgePoints()), (std::vector<int>{2, 6}));
  const int edge = manager->GetRndEdgePoint()->id;
  EXPECT_TRUE(edge == 2 || edge == 6);

  EXPECT_EQ(manager->GetRndCarPoint(), nullptr) << "no car root";
  auto* cars = GameObject::Create("CarPoints");
  manager->carPointRoot = cars->transform();
  EXPECT_EQ(manager->GetRndCarPoint(), nullptr) << "a car root without markers";
  std::vector<Transform*> markers;
  for (int i = 0; i < 3; ++i) markers.push_back(GameObject::Create("car", cars->transform())->transform());
  // The pick is random, so it is drawn repeatedly and each result must be one of the three
  // markers.
  for (int i = 0; i < 20; ++i) {
    Transform* t = manager->GetRndCarPoint();
    EXPECT_NE(std::find(markers.begin(), markers.end(), t), markers.end());
  }
}

TEST_F(PathManagerTest, CrossingCornersArePulledInFromTheBoxOnWorldAxes) {
  // A 20 m by 12 m crossing: corners 7.5 m and 3.5 m from its centre, whatever its rotation.
  auto* go = GameObject::Create("crossing");
  go->transform()->set_position({100, 0, 50});
  go->transform()->set_eulerAngles({0, 30, 0});
  go->AddComponent<BoxCollider>()->set_size({20, 5, 12});
  auto* road = go->AddComponent<RoadPoint>();
  // Half the size less 2.5 m on each axis: 10 - 2.5 = 7.5 and 6 - 2.5 = 3.5. The order is +x+z,
  // +x-z, -x-z, -x+z, and the 30 degree turn has no effect.
  const std::vector<Vector3> expected = {{107.5f, 0, 53.5f}, {107.5f, 0, 46.5f}, {92.5f, 0, 46.5f}, {92.5f, 0, 53.5f}};
  EXPECT_EQ(road->GetEdgePoints(), expected);

  manager->GeneratePath();
  const auto corners = manager->GetPointEdgePositions(1);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0], Vector3(42.5f, 0, 2.5f));
  EXPECT_EQ(corners[2], Vector3(37.5f, 0, -2.5f));
  const auto all = manager->GetAllPointEdgePositions();
  // Four corners for each of the 8 points, in id order, so point 1 starts at index 4. The loose
  // crossing above is not under crossPointRoot and adds none.
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(all[4], corners[0]);
}

TEST_F(PathManagerTest, TheGraphSurvivesSavingAndLoadingTheScene) {
  manager->GeneratePath();
  // Both roots are saved together, since the manager's points refer to objects under the other
  // one.
  std::vector<GameObject*> roots = {manager->gameObject(), manager->crossPointRoot->gameObject()};
  const OrderedJson saved = SceneLoader::Save(roots, false);

  engine.ResetScene();
  EXPECT_EQ(PathManager::Instance(), nullptr) << "the instance goes with its scene";
  // Goes through text and back, as a scene file would. `manager` belonged to the old scene, so the
  // checks below use `loaded`.
  SceneLoader::LoadScene(Json::parse(saved.dump()), "saved", engine.activeSceneHandle());
  PathManager* loaded = PathManager::Instance();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->pointMax(), 8);
  EXPECT_EQ(loaded->points[4].closePoints, (std::array<int, 4>{7, -1, 1, 3}));
  ASSERT_NE(loaded->points[4].child.get(), nullptr);
  EXPECT_EQ(loaded->points[4].child->name(), "road_4");
  EXPECT_EQ(loaded->points[4].child->GetComponent<RoadPoint>()->closePoints, loaded->points[4].closePoints);
  EXPECT_EQ(loaded->crossPointRoot->childCount(), 8);
}

}  // namespace
