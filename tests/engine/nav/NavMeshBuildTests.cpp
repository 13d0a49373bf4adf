#include <cmath>

#include "NavTestWorld.h"
#include "engine/physics/BoxCollider.h"

namespace engine::navtest {
namespace {

using NavBuild = NavWorldTest;

TEST_F(NavBuild, NoGroundLogsOnceAndEverythingStaysQuiet) {
  NavMeshAgent* a = Agent(Vector3(0, 0, 0));
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_FALSE(nav->Build());
  EXPECT_FALSE(nav->hasMesh());
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);

  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3::zero, 10.0f, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(a->SetDestination(Vector3(5, 0, 5)));
  Run(0.5f);
  EXPECT_EQ(a->transform()->position(), Vector3::zero);
  EXPECT_TRUE(std::isinf(a->remainingDistance()));
  EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(NavBuild, UnusableGroundSizesAreLeftOutAndNamed) {
  struct Case {
    Vector2 size;
  };
  const Case cases[] = {{{0, 10}}, {{-5, 10}}, {{10, NAN}}, {{INFINITY, 10}}};
  for (const Case& c : cases) {
    Log::ResetForTests();
    GameObject* g = Ground(Vector3::zero, c.size, "BadGround");
    EXPECT_FALSE(nav->Build());
    bool named = false;
    for (const LogLine& l : Log::Lines())
      if (l.level == LogLevel::Warning && l.text.find("BadGround") != std::string::npos) named = true;
    EXPECT_TRUE(named) << c.size.x << "," << c.size.y;
    Object::DestroyImmediate(g);
  }
}

// How long this takes is measured by BM_NavBuildCity in bench/bench_nav.cpp, never asserted here.
TEST_F(NavBuild, CityOfSixtyBuildingsKeepsWalkersOutOfEveryBlock) {
  Ground(Vector3::zero, Vector2(400, 400));
  for (int i = 0; i < 60; ++i) {
    const float x = -175.0f + (i % 8) * 50.0f, z = -160.0f + (i / 8) * 42.0f;
    Building(Vector3(x, 5, z), Vector3(24, 10, 22));
  }
  ASSERT_TRUE(nav->Build());
  EXPECT_GT(nav->polygonCount(), 100);
  NavMeshHit hit;
  // Inside a building: the nearest walkable point is out in the street, past the agent radius.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-175, 0, -160), 30.0f, hit));
  EXPECT_GE(hit.distance, 11.0f + 0.5f - 0.35f);
  // A street corner is walkable as is.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-150, 0, -139), 1.0f, hit));
  EXPECT_LT(hit.distance, 0.05f);
}

TEST_F(NavBuild, SamplePositionFindsTheNearestPointWithinReach) {
  Ground(Vector3::zero, Vector2(20, 20));  // walkable to 9.5 after the agent radius
  Building(Vector3(0, 1, 0), Vector3(4, 2, 4));
  ASSERT_TRUE(nav->Build());
  struct Case {
    Vector3 query;
    float maxDistance;
    bool found;
    float distance;  // expected when found
  };
  const Case cases[] = {
      {{5, 0, 5}, 0.5f, true, 0.0f},       // on the ground
      {{5, 3, 5}, 4.0f, true, 3.0f},       // above it
      {{5, 3, 5}, 2.0f, false, 0.0f},      // above it, out of reach
      {{13.5f, 0, 0}, 5.0f, true, 4.0f},   // beyond the edge
      {{13.5f, 0, 0}, 3.0f, false, 0.0f},  // beyond the edge, out of reach
      {{0, 0, 0}, 5.0f, true, 2.5f},       // inside the building: out past its side and the radius
      {{NAN, 0, 0}, 5.0f, false, 0.0f},   {{5, 0, 5}, -1.0f, false, 0.0f}, {{5, 0, 5}, INFINITY, false, 0.0f},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    const bool found = NavMesh::SamplePosition(c.query, c.maxDistance, hit);
    EXPECT_EQ(found, c.found) << c.query.x << "," << c.query.y << "," << c.query.z << " within " << c.maxDistance;
    EXPECT_EQ(hit.hit, c.found);
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 0.35f);
      EXPECT_NEAR((hit.position - c.query).magnitude(), hit.distance, 1e-4f);
    } else {
      EXPECT_TRUE(std::isinf(hit.distance));
    }
  }
}

TEST_F(NavBuild, RotatedBuildingBlocksAlongItsOwnAxes) {
  Ground(Vector3::zero, Vector2(40, 40));
  // A long thin block turned 45 degrees clockwise: it runs from south-west to north-east.
  Building(Vector3(0, 1, 0), Vector3(1, 2, 20), 45.0f);
  ASSERT_TRUE(nav->Build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(5, 0, 5), 10.0f, hit));
  EXPECT_GT(hit.distance, 0.8f);  // on the block
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-5, 0, 5), 10.0f, hit));
  EXPECT_LT(hit.distance, 0.05f);  // beside it
}

TEST_F(NavBuild, DebugLinesShowEdgesAndRoutes) {
  Ground(Vector3::zero, Vector2(30, 30));
  Building(Vector3(0, 1, 0), Vector3(6, 2, 6));
  NavMeshAgent* a = Agent(Vector3(0, 0, -10));
  ASSERT_TRUE(nav->Build());
  ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 10)));
  engine.Tick(kFrame);
  std::vector<NavDebugLine> lines;
  nav->DebugLines(lines);
  const Vector3 at = a->transform()->position();
  int fromAgent = 0, edges = 0;
  for (const NavDebugLine& l : lines) {
    if (Vector3(l.from.x - at.x, 0, l.from.z - at.z).magnitude() < 1e-3f)
      ++fromAgent;
    else
      ++edges;
  }
  EXPECT_EQ(fromAgent, 1);
  EXPECT_GT(edges, 8);  // the outline and the hole at least
}

TEST_F(NavBuild, StaticBoxCollidersOfWallsAndBuildingsBlock) {
  Ground(Vector3::zero, Vector2(40, 40));
  auto box = [](const char* layer, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(layer);
    go->layer = Layers::NameToLayer(layer);
    go->transform()->set_position(at);
    auto* c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    return c;
  };
  box("Wall", Vector3(-10, 1, 0), Vector3(4, 2, 4));
  BoxCollider* building = box("Building", Vector3(10, 1, 0), Vector3(4, 2, 4));
  box("Default", Vector3(0, 1, 10), Vector3(4, 2, 4));  // scenery on other layers is walkable
  ASSERT_TRUE(nav->Build());
  auto blocked = [](Vector3 at) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(at, 10.0f, hit) && hit.distance > 2.0f;
  };
  EXPECT_TRUE(blocked(Vector3(-10, 0, 0)));
  EXPECT_TRUE(blocked(Vector3(10, 0, 0)));
  EXPECT_FALSE(blocked(Vector3(0, 0, 10)));
  // A building whose collider goes (demolished) opens; walls stay.
  building->set_enabled(false);
  engine.Tick(kFrame);
  EXPECT_FALSE(blocked(Vector3(10, 0, 0)));
  EXPECT_TRUE(blocked(Vector3(-10, 0, 0)));
}

TEST_F(NavBuild, AnUnchangedCityBuildsFromItsStoredTilesAndAChangedOneVoxelisesAgain) {
  Ground(Vector3::zero, Vector2(60, 40));
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = Layers::NameToLayer("Wall");
  wall->transform()->set_position(Vector3(0, 1, -4));
  wall->AddComponent<BoxCollider>()->set_size(Vector3(4, 2, 32));
  Building(Vector3(15, 1, 0), Vector3(6, 2, 6));
  auto route = [] {
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-20, 0, 0), Vector3(20, 0, 0), path));
    return path.corners;
  };
  ASSERT_TRUE(nav->Build());
  EXPECT_FALSE(nav->lastBuildReused());
  const int polygons = nav->polygonCount();
  const std::vector<Vector3> first = route();

  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(nav->lastBuildReused()) << "same ground and walls";
  EXPECT_EQ(nav->polygonCount(), polygons);
  EXPECT_EQ(route(), first) << "the same mesh, corner for corner";

  // Buildings are cut in after the tiles: a different building keeps the tiles and still blocks.
  Building(Vector3(-15, 1, 10), Vector3(6, 2, 6));
  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(nav->lastBuildReused());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-15, 0, 10), 10.0f, hit));
  EXPECT_GT(hit.distance, 2.0f);

  // The wall moved: the stored tiles no longer fit.
  wall->transform()->set_position(Vector3(0, 1, 4));
  ASSERT_TRUE(nav->Build());
  EXPECT_FALSE(nav->lastBuildReused());
  EXPECT_NE(route(), first);
  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(nav->lastBuildReused());
}

TEST_F(NavBuild, AReloadTakesTheFinishedTilesOnlyForTheSameBuildingsAndCutsADemolishedOneAgain) {
  Ground(Vector3::zero, Vector2(60, 40));
  auto building = [](Vector3 at) {
    GameObject* go = GameObject::Create("Building");
    go->layer = Layers::NameToLayer("Building");
    go->transform()->set_position(at);
    auto* c = go->AddComponent<BoxCollider>();
    c->set_size(Vector3(6, 2, 6));
    return c;
  };
  auto blocked = [](Vector3 at) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(at, 10.0f, hit) && hit.distance > 2.0f;
  };
  auto route = [] {
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-20, 0, 2), Vector3(20, 0, -2), path));
    return path.corners;
  };
  BoxCollider* standing = building(Vector3(0, 1, 0));
  ASSERT_TRUE(nav->Build());
  EXPECT_FALSE(nav->lastBuildReusedFinishedTiles());
  const std::vector<Vector3> first = route();

  // The match demolishes it; the scene then comes back with the building standing again.
  standing->set_enabled(false);
  engine.Tick(kFrame);
  ASSERT_FALSE(blocked(Vector3(0, 0, 0)));
  standing->set_enabled(true);
  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(nav->lastBuildReusedFinishedTiles());
  EXPECT_TRUE(blocked(Vector3(0, 0, 0))) << "cut again, not the demolished mesh";
  EXPECT_EQ(route(), first) << "the same mesh, corner for corner";
  standing->set_enabled(false);
  engine.Tick(kFrame);
  EXPECT_FALSE(blocked(Vector3(0, 0, 0))) << "and it still opens when demolished";

  // Other buildings on the same ground: the tiles are built again with them.
  standing->set_enabled(true);
  standing->transform()->set_position(Vector3(12, 1, 0));
  ASSERT_TRUE(nav->Build());
  EXPECT_FALSE(nav->lastBuildReusedFinishedTiles());
  EXPECT_TRUE(nav->lastBuildReused()) << "the voxelised layers still fit";
  EXPECT_TRUE(blocked(Vector3(12, 0, 0)));
  EXPECT_FALSE(blocked(Vector3(0, 0, 0)));
}

}  // namespace
}  // namespace engine::navtest
