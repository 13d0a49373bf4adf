/*
 * Walks agents over small navigation meshes, frame by frame, and judges them by where they are,
 * how long they took and what distance they report. A typical test lays out ground and blocks,
 * builds the mesh, sets a destination and then runs frames until arrival or a time limit. Building
 * must follow the layout and come before the first destination, which needs a mesh to plan on.
 * Covered are detours, blocks that vanish, unreachable goals, stopping, teleporting, a large crowd
 * and bad settings. Tests that compare two runs give each its own engine and point nav at that
 * engine's system.
 */
#include <cmath>

#include "NavTestWorld.h"

namespace engine::navtest {
namespace {

using NavAgent = NavWorldTest;

// Assumes a block centred on the origin and ignores height; a point exactly on the edge counts as
// outside.
bool InsideFootprint(const Vector3& p, float halfX, float halfZ) {
  return std::fabs(p.x) < halfX && std::fabs(p.z) < halfZ;
}

TEST_F(NavAgent, WalksAroundABuildingToItsDestination) {
  Ground(Vector3::zero, Vector2(40, 40));
  Building(Vector3(0, 1, 0), Vector3(10, 2, 10));
  NavMeshAgent* a = Agent(Vector3(0, 0, -12));
  ASSERT_TRUE(nav->Build());
  const Vector3 goal(0, 0, 12);
  ASSERT_TRUE(a->SetDestination(goal));
  EXPECT_TRUE(a->hasPath());
  bool entered = false;
  // The position is sampled during the walk and the flag stays set once raised, as a check at the
  // end would miss an agent that cut through the building.
  const float t = RunUntil(
      30.0f, [&] { return Arrived(a, goal); },
      [&] { entered |= InsideFootprint(a->transform()->position(), 5.0f, 5.0f); });
  EXPECT_LT(t, 15.0f);
  EXPECT_FALSE(entered);
  EXPECT_LT(a->remainingDistance(), 0.1f);
  // It faced its way: it arrived heading roughly north.
  EXPECT_GT(a->transform()->forward().z, 0.5f);
}

TEST_F(NavAgent, DemolishedBuildingOpensTheShorterWay) {
  Ground(Vector3::zero, Vector2(40, 40));
  // The block is 30 wide on ground 40 wide. Rounding its corner at (15, -2) takes about 17 each
  // way plus 4 along the side, roughly 38 against 20 straight through.
  NavMeshObstacle* block = Building(Vector3(0, 1, 0), Vector3(30, 2, 4));
  NavMeshAgent* a = Agent(Vector3(0, 0, -10));
  ASSERT_TRUE(nav->Build());
  NavMeshPath around;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), around));
  EXPECT_GT(around.length(), 35.0f);

  ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 10)));
  Run(0.5f);
  const float before = a->remainingDistance();
  EXPECT_GT(before, 30.0f);

  block->gameObject()->SetActive(false);
  // The mesh is updated while the engine ticks, so a frame has to pass before the path is asked
  // for again.
  engine.Tick(kFrame);
  NavMeshPath straight;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), straight));
  EXPECT_NEAR(straight.length(), 20.0f, 0.5f);
  // The walker re-plans through the open footprint.
  EXPECT_LT(a->remainingDistance(), before - 10.0f);
  const float t = RunUntil(20.0f, [&] { return Arrived(a, Vector3(0, 0, 10)); });
  EXPECT_LT(t, 8.0f);
}

TEST_F(NavAgent, DestroyedBuildingOpensItsFootprint) {
  Ground(Vector3::zero, Vector2(40, 40));
  NavMeshObstacle* block = Building(Vector3(0, 1, 0), Vector3(8, 2, 8));
  ASSERT_TRUE(nav->Build());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3::zero, 10.0f, hit));
  // The footprint is 8 by 8 around the sampled point, so the nearest walkable spot is more than 4
  // away.
  EXPECT_GT(hit.distance, 4.0f);
  Object::Destroy(block->gameObject());
  engine.Tick(kFrame);  // destroyed at the end of this frame
  engine.Tick(kFrame);  // the footprint is rebuilt in the next navigation phase
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3::zero, 10.0f, hit));
  EXPECT_LT(hit.distance, 0.05f);
}

TEST_F(NavAgent, UnreachableOrOffMeshDestinationLeavesTheAgentInPlace) {
  // Two islands of ground with a gap between them.
  Ground(Vector3(-12, 0, 0), Vector2(14, 14), "West");
  Ground(Vector3(12, 0, 0), Vector2(14, 14), "East");
  NavMeshAgent* a = Agent(Vector3(-12, 0, 0));
  ASSERT_TRUE(nav->Build());
  // Taken after the build, because the agent may have been set onto the mesh by then and the check
  // below allows only 1e-3 of movement.
  const Vector3 start = a->transform()->position();
  // Three ways to fail: ground that exists but is cut off by a gap of 10, a point far from any
  // ground, and a coordinate that is not a number.
  const Vector3 targets[] = {Vector3(12, 0, 0), Vector3(0, 0, 200), Vector3(NAN, 0, 0)};
  for (const Vector3& target : targets) {
    EXPECT_FALSE(a->SetDestination(target));
    Run(1.0f);
    EXPECT_LT((a->transform()->position() - start).magnitude(), 1e-3f);
    // Infinity means there is no path, so code waiting for a small remaining distance does not
    // mistake this for arrival.
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    EXPECT_FALSE(a->hasPath());
  }
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath(start, Vector3(12, 0, 0), path));
  // A reachable one still works afterwards.
  EXPECT_TRUE(a->SetDestination(Vector3(-10, 0, 3)));
  EXPECT_LT(RunUntil(10.0f, [&] { return Arrived(a, Vector3(-10, 0, 3)); }), 5.0f);
}

TEST_F(NavAgent, SteersAroundAStandingObstacle) {
  // The same crossing with and without a cylinder in the way.
  for (bool withObstacle : {false, true}) {
    // Each pass gets a fresh engine, so the post cannot leak into the other run; frames are
    // therefore ticked on local directly.
    Engine local;
    nav = NavSystem::Install(local);
    Ground(Vector3::zero, Vector2(30, 30));
    if (withObstacle) {
      auto* o = GameObject::Create("Post")->AddComponent<NavMeshObstacle>();
      o->radius = 1.5f;
    }
    // Starting 0.2 off the centre line makes one way round the post slightly shorter.
    NavMeshAgent* a = Agent(Vector3(0.2f, 0, -8));
    ASSERT_TRUE(nav->Build());
    ASSERT_TRUE(a->SetDestination(Vector3(0.2f, 0, 8)));
    float closest = Mathf::Infinity;
    // The cap of 900 frames makes a stuck agent fail the test instead of hanging it.
    for (int i = 0; i < 60 * 15 && !Arrived(a, Vector3(0.2f, 0, 8)); ++i) {
      local.Tick(kFrame);
      const Vector3 p = a->transform()->position();
      closest = std::min(closest, Vector3(p.x, 0, p.z).magnitude());
    }
    EXPECT_TRUE(Arrived(a, Vector3(0.2f, 0, 8))) << withObstacle;
    // With the post the walker must stay more than 1.8 from its centre. The run without it passes
    // within 0.3, which shows that the post causes the detour.
    if (withObstacle)
      EXPECT_GT(closest, 1.5f + 0.5f - 0.2f);
    else
      EXPECT_LT(closest, 0.3f);
  }
}

TEST_F(NavAgent, StopsAtItsStoppingDistanceAndHoldsWhenStopped) {
  Ground(Vector3::zero, Vector2(40, 40));
  NavMeshAgent* a = Agent(Vector3(0, 0, -10));
  a->stoppingDistance = 3.0f;
  ASSERT_TRUE(nav->Build());
  ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 10)));
  Run(1.0f);
  // Stopping brakes the agent but keeps its path, so clearing the flag later resumes the walk
  // without a new destination.
  a->isStopped = true;
  Run(1.0f);  // time to brake
  const Vector3 held = a->transform()->position();
  Run(1.0f);
  EXPECT_LT((a->transform()->position() - held).magnitude(), 1e-3f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  Run(8.0f);
  // The goal is at z = 10 and the stopping distance 3, so the agent should rest near 7.
  EXPECT_NEAR(a->transform()->position().z, 10.0f - 3.0f, 0.3f);
  EXPECT_NEAR(a->remainingDistance(), 3.0f, 0.3f);
}

TEST_F(NavAgent, WithoutAutoBrakingItKeepsItsSpeedToTheEnd) {
  // Returns the seconds until the agent is within 0.1 of the goal. An agent that never gets there
  // yields about 20, which fails the limit below.
  auto arrivalTime = [&](bool braking) {
    Engine local;
    nav = NavSystem::Install(local);
    Ground(Vector3::zero, Vector2(40, 40));
    NavMeshAgent* a = Agent(Vector3(0, 0, -10));
    a->autoBraking = braking;
    EXPECT_TRUE(nav->Build());
    EXPECT_TRUE(a->SetDestination(Vector3(0, 0, 5)));
    float t = 0.0f;
    for (; t < 20.0f && (a->transform()->position() - Vector3(0, 0, 5)).magnitude() > 0.1f; t += kFrame)
      local.Tick(kFrame);
    return t;
  };
  const float braking = arrivalTime(true), coasting = arrivalTime(false);
  // Covering 15 units at speed 3.5 takes about 4.3 seconds; the extra 0.5 allows for getting up to
  // speed.
  EXPECT_LT(coasting, 15.0f / 3.5f + 0.5f);
  EXPECT_LT(coasting, braking);
}

TEST_F(NavAgent, WarpAndScriptMovesPlaceTheAgentOnTheMesh) {
  Ground(Vector3::zero, Vector2(20, 20));
  NavMeshAgent* a = Agent(Vector3(0, 3, 0));
  ASSERT_TRUE(nav->Build());
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.05f);  // dropped onto the ground

  EXPECT_TRUE(a->Warp(Vector3(5, 0, 5)));
  engine.Tick(kFrame);
  EXPECT_LT((a->transform()->position() - Vector3(5, 0, 5)).magnitude(), 0.05f);

  ASSERT_TRUE(a->SetDestination(Vector3(-5, 0, -5)));
  engine.Tick(kFrame);
  a->transform()->set_position(Vector3(5, 0, -5));  // a script teleports it; it walks on from there
  RunUntil(10.0f, [&] { return Arrived(a, Vector3(-5, 0, -5)); });
  EXPECT_TRUE(Arrived(a, Vector3(-5, 0, -5)));
  // An infinite position is refused, and the caller learns it from the result.
  EXPECT_FALSE(a->Warp(Vector3(INFINITY, 0, 0)));
}

TEST_F(NavAgent, CrowdGrowsPastItsFirstCapacityAndForgetsDisabledAgents) {
  Ground(Vector3::zero, Vector2(100, 100));
  ASSERT_TRUE(nav->Build());
  std::vector<NavMeshAgent*> agents;
  // Rows of 30 agents, 3 apart, fill x from -45 to 42 and z from -45 to 12, all on the ground.
  for (int i = 0; i < 600; ++i) agents.push_back(Agent(Vector3(-45.0f + (i % 30) * 3.0f, 0, -45.0f + (i / 30) * 3.0f)));
  for (NavMeshAgent* a : agents) {
    ASSERT_TRUE(a->isOnNavMesh());
    a->SetDestination(a->transform()->position() + Vector3(0, 0, 2));
  }
  // One agent is switched off and one destroyed, the two ways of leaving the crowd.
  agents[0]->gameObject()->SetActive(false);
  Object::Destroy(agents[1]->gameObject());
  Run(3.0f);
  EXPECT_FALSE(agents[0]->isOnNavMesh());
  EXPECT_TRUE(std::isinf(agents[0]->remainingDistance()));
  int moved = 0;
  // Counting starts at 2: agent 0 is inactive, and the pointer to agent 1 must not be used once
  // its object is destroyed.
  for (size_t i = 2; i < agents.size(); ++i)
    if (agents[i]->remainingDistance() < 1.0f) ++moved;
  EXPECT_GT(moved, 590 - 30);  // the front row may be jostled but the crowd walked
  // Switching it back on returns the agent to the mesh at once, with no frame in between.
  agents[0]->gameObject()->SetActive(true);
  EXPECT_TRUE(agents[0]->isOnNavMesh());
}

TEST_F(NavAgent, BadParametersAreClampedAndNamed) {
  Ground(Vector3::zero, Vector2(20, 20));
  NavMeshAgent* a = Agent(Vector3(0, 0, -5), "Clumsy");
  ASSERT_TRUE(nav->Build());
  // NaN compares false with everything, so a plain check for negative values would let it through.
  // Here it has to end up as speed 0, while the radius is raised to at least 0.05.
  a->speed = NAN;
  a->radius = -1.0f;
  a->acceleration = INFINITY;
  ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 5)));
  Run(0.5f);
  EXPECT_GE(a->radius, 0.05f);
  EXPECT_EQ(a->speed, 0.0f);
  bool named = false;
  // The log has to mention the object's name, so that the faulty agent can be found among many.
  for (const LogLine& l : Log::Lines()) named |= l.text.find("Clumsy") != std::string::npos;
  EXPECT_TRUE(named);
  // Only the speed is restored. The destination set earlier is still in force, and the agent must
  // walk with its corrected radius and acceleration.
  a->speed = 3.0f;
  EXPECT_LT(RunUntil(10.0f, [&] { return Arrived(a, Vector3(0, 0, 5)); }), 6.0f);
}

}  // namespace
}  // namespace engine::navtest
