/*
 * Builds a small town out of crossing and building colliders, lets the city component dress it on
 * the first tick, then inspects the models, roads, ground and props that result. Tests that need
 * the roads read a plan again from the same crossing objects with ReadStreetPlan. The
 * StreetDecorator tests need no scene: they write crossings into a plan, call ConnectAlongAxes on
 * it and hand it to Place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CityVisuals.h"
#include "game/world/models/BuildingModelBuilder.h"
#include "game/world/models/CityMaterials.h"
#include "game/world/models/StreetDecorator.h"

using namespace engine;

namespace {

// Two streets meeting at a T, a dead end far out of reach, and three buildings along them:
//
//   2 -------- 0 -------- 1            4 (150 m east of 1: no road)
//              |
//              3
class CityVisualsTest : public ::testing::Test {
 protected:
  // The order matters: the physics world is installed before any collider is added, and the tick
  // comes last so that the crossings and buildings are in place when the city's Start runs.
  CityVisualsTest() {
    Log::ResetForTests();
    CityMaterials::Reset();
    PhysicsWorld::Install(engine);
    auto* crossings = GameObject::Create("CrossPoints");
    for (const Vector3& p :
         {Vector3(0, 0, 0), Vector3(40, 0, 0), Vector3(-40, 0, 0), Vector3(0, 0, -45), Vector3(190, 0, 0)}) {
      auto* go = GameObject::Create("cross", crossings->transform());
      go->transform()->set_localPosition(p);
      auto* box = go->AddComponent<BoxCollider>();
      // Width and depth differ on purpose of the checks: a street along z takes its width of 12
      // from x, while its ends are set by the depth of 10.
      box->set_size({12, 2, 10});
      box->set_center({0, 1, 0});
      box->set_isTrigger(true);
    }
    auto* buildings = GameObject::Create("Buildings");
    Building(buildings, "2_Shop_0", {20, 0, 16}, {14, 10, 12});
    Building(buildings, "4_Tower_1", {-20, 0, 18}, {16, 25, 14});
    // Has no leading digit, so its level comes from the fallback to 0.
    Building(buildings, "Shed", {18, 0, -22}, {6, 3, 6});
    city = GameObject::Create("City")->AddComponent<CityVisuals>();
    engine.Tick(0.0f);  // the city dresses itself in Start
  }

  void Building(GameObject* root, const char* name, const Vector3& at, const Vector3& size) {
    auto* go = GameObject::Create(name, root->transform());
    go->transform()->set_localPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    // Raised by half its height so the box stands on the ground: a height of 10 spans 0 to 10.
    box->set_center({0, size.y * 0.5f, 0});
    // Uses the local position as a world one, which holds while the root stays at the origin
    // without rotation or scale. "2_Shop_0" gives x 13 to 27 and z 10 to 22.
    footprints.push_back({at.x - size.x * 0.5f, at.z - size.z * 0.5f, at.x + size.x * 0.5f, at.z + size.z * 0.5f});
  }

  Engine engine;
  CityVisuals* city = nullptr;
  // In the same order as the children of "Buildings"; a test indexes both with one i, so buildings
  // have to be added through Building.
  std::vector<GroundRect> footprints;
};

}  // namespace

TEST_F(CityVisualsTest, EveryBuildingGetsAModelInsideItsBoxOnTheSharedTownMaterials) {
  auto* root = GameObject::Find("Buildings")->transform();
  for (int i = 0; i < root->childCount(); ++i) {
    Transform* b = root->GetChild(i);
    SCOPED_TRACE(b->gameObject()->name());
    Transform* model = b->Find("Model");
    ASSERT_NE(model, nullptr);
    auto* r = model->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    const int level = BuildingModelBuilder::LevelFromName(b->gameObject()->name());
    // Compares pointers, so a private copy of the right material would fail.
    EXPECT_EQ(r->sharedMaterial, CityMaterials::Get(CityMaterials::BuildingMaterialName(level)));
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::On);
    const Bounds world = r->bounds();
    const GroundRect& f = footprints[i];
    const float h = b->gameObject()->GetComponent<BoxCollider>()->size().y;
    EXPECT_GE(world.min().x, f.x0 - 1e-2f);
    EXPECT_LE(world.max().x, f.x1 + 1e-2f);
    EXPECT_GE(world.min().z, f.z0 - 1e-2f);
    EXPECT_LE(world.max().z, f.z1 + 1e-2f);
    EXPECT_NEAR(world.min().y, 0.0f, 1e-2f);
    EXPECT_LE(world.max().y, h + 1e-2f);
  }
  EXPECT_NE(CityMaterials::Get("SimpleTown"), CityMaterials::Get("SimpleTown1"));
}

TEST_F(CityVisualsTest, RoadsJoinTheCrossingsTheRoadGraphWouldJoin) {
  const StreetPlan plan = CityVisuals::ReadStreetPlan(GameObject::Find("CrossPoints")->transform(), 2.5f);
  std::set<std::pair<int, int>> roads;
  // The smaller index goes first, so the direction in which a road is stored does not matter.
  for (const auto& r : plan.roads) roads.insert({std::min(r.from, r.to), std::max(r.from, r.to)});
  // 1 and 2 lie on one line but are not joined directly, because 0 stands between them.
  EXPECT_EQ(roads, (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}}));
  // The road from 0 to 3 runs along z between the two boxes, as wide as the street.
  for (const auto& r : plan.roads)
    if (std::min(r.from, r.to) == 0 && std::max(r.from, r.to) == 3) {
      const GroundRect rect = plan.RoadRect(r);
      EXPECT_TRUE(plan.AlongZ(r));
      // The road spans the gap between the facing box edges: crossing 3 at -45 ends at -40 and
      // crossing 0 starts at -5, each half of 10 from its centre.
      EXPECT_FLOAT_EQ(rect.z0, -40.0f);
      EXPECT_FLOAT_EQ(rect.z1, -5.0f);
      EXPECT_FLOAT_EQ(rect.x1 - rect.x0, 12.0f);
    }
  const auto open = plan.OpenSides(0);
  // True marks a side where a road leaves. Crossing 0 has roads towards +x, -x and -z, so the
  // single false, at index 0, is +z.
  EXPECT_EQ(open, (std::vector<bool>{false, true, true, true}));
}

TEST_F(CityVisualsTest, StreetsGroundAndSeaAreDrawnAndDecorationsKeepOffRoadsAndBuildings) {
  Transform* t = city->transform();
  for (const char* name : {"Streets", "IslandGround", "Sea"}) {
    Transform* child = t->Find(name);
    ASSERT_NE(child, nullptr) << name;
    auto* r = child->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << name;
    EXPECT_GT(r->mesh->indexCount(), 0) << name;
  }
  Transform* props = t->Find("Props");
  ASSERT_NE(props, nullptr);
  // Stops here if there are few props, as the loop below would pass on an empty list.
  ASSERT_GT(props->childCount(), 10);
  const StreetPlan plan = CityVisuals::ReadStreetPlan(GameObject::Find("CrossPoints")->transform(), 2.5f);
  std::set<const Mesh*> kinds;
  for (Transform* p : props->children()) {
    // Only the prop's origin is tested, so parts of its mesh may reach over an edge.
    const Vector3 at = p->position();
    kinds.insert(p->gameObject()->GetComponent<MeshRenderer>()->mesh.get());
    for (const GroundRect& f : footprints) EXPECT_FALSE(f.Contains(at.x, at.z)) << at;
    for (const auto& r : plan.roads) EXPECT_FALSE(plan.RoadRect(r).Contains(at.x, at.z)) << at;
    for (int i = 0; i < static_cast<int>(plan.crossings.size()); ++i)
      EXPECT_FALSE(plan.CrossingRect(i).Contains(at.x, at.z)) << at;
  }
  EXPECT_GE(kinds.size(), 4u) << "trees, bushes, benches and lamps share a handful of meshes";
}

TEST(StreetDecorator, SamePlanSamePlacements) {
  StreetPlan plan;
  plan.crossings = {{Vector3(0, 0, 0), 12, 12}, {Vector3(0, 0, 60), 12, 12}, {Vector3(60, 0, 0), 12, 12}};
  plan.ConnectAlongAxes(100.0f);
  StreetDecorator d;
  d.islandApothem = 80.0f;
  // The building fills the corner between the two streets, x and z from 10 to 30. The second call
  // on the same decorator must not be affected by anything the first one left behind.
  const auto a = d.Place(plan, {{10, 10, 30, 30}});
  const auto b = d.Place(plan, {{10, 10, 30, 30}});
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].prop, b[i].prop);
    EXPECT_EQ(a[i].position, b[i].position);
  }
}

TEST(StreetDecorator, NothingStandsBeyondTheShoreWhereAStreetRunsOnToTheWater) {
  StreetPlan plan;
  plan.crossings = {{Vector3(0, 0, 0), 12, 12}, {Vector3(0, 0, 60), 12, 12}, {Vector3(0, 0, 96), 12, 12}};
  plan.ConnectAlongAxes(100.0f);
  StreetDecorator d;
  // Placed before the shore is set, to give a count that the bounded run must stay under.
  const auto unbounded = d.Place(plan, {});
  // The last crossing covers z from 90 to 102, so the shore at 95 cuts through it.
  d.shoreApothem = 95.0f;  // the last crossing reaches past the shore
  const auto bounded = d.Place(plan, {});
  ASSERT_FALSE(bounded.empty());
  EXPECT_LT(bounded.size(), unbounded.size());
  for (const PropPlacement& p : bounded) {
    EXPECT_LE(std::fabs(p.position.z), 95.0f) << p.position;
    // This is the diagonal shore side, as far from the centre as the straight ones; the limit is
    // about 134.4. A prop at (70, 70) is within 95 on each axis, but its sum of 140 fails.
    EXPECT_LE(std::fabs(p.position.x) + std::fabs(p.position.z), 95.0f * std::sqrt(2.0f)) << p.position;
  }
}

TEST_F(CityVisualsTest, AnIslandTooBigToDecorateIsClampedWithAWarning) {
  // 1e9 m ran the tree grid's int counter past its range and the walk never ended.
  auto* huge = GameObject::Create("HugeCity")->AddComponent<CityVisuals>();
  // Set before the tick, because the component's Start runs there and has to see the value.
  huge->islandApothemMetres = 1e9f;
  // The fixture has already dressed its own city, so clearing the log now leaves the clamp as the
  // one warning to be counted.
  Log::ResetForTests();
  engine.Tick(0.0f);
  EXPECT_FLOAT_EQ(huge->islandApothemMetres, CityVisuals::kMaxIslandApothemMetres);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}
