#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Visibility.h"
#include "game/core/AgentModel.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/PoliceAgent.h"
#include "game/flow/GameManager.h"
#include "game/utils/AccumulatedTime.h"
#include "game/world/WeedRingManager.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::kBlock;
using matchtest::MatchWorld;

namespace {

// Log lines kept so far that mention `text` (the kept lines outlive a test).
int LinesWith(const char* text) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

constexpr float kFrame = 1.0f / 30.0f;

// A running match in the safe-ring mode: the ring (radius 20 around (20, 0, 20)) and its next safe
// circle (radius 8 around the same point) are fixed, and a camera over the city sees everything.
class PoliceWorld {
 public:
  PoliceWorld() : world(MatchWorld::Grid(3)) {
    GameManager::WEED_OUT_MODE = true;
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({40, 300, 40});
    cam->transform()->set_rotation(Quaternion::Euler(90, 0, 0));
    cam->AddComponent<Camera>();
    Visibility::Install(world.engine);
    ring = GameObject::Create("Ring")->AddComponent<WeedRingManager>();
    world.engine.Tick(Time::fixedDeltaTime);
    world.level->GameReady = true;
    world.level->UserReady = true;
    Pin();
  }
  ~PoliceWorld() { GameManager::WEED_OUT_MODE = false; }

  // The ring follows the match clock; the tests hold it still.
  void Pin() {
    ring->timeConfigIndex = 1;
    ring->dangerState = ring->_dangerState = DangerState::Danger;
    ring->curDamagePoint = ring->curSafePoint = {20, 0, 20};
    ring->curDamageDiameter = 40.0f;
    ring->curSafeDiameter = 16.0f;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.engine.Tick(kFrame);
      Pin();
    }
  }

  PlayerAgent* Leader(int teamId, const Vector3& at, int followers, const Vector3& followersAt) {
    auto team = std::make_shared<TeamData>();
    team->teamId = teamId;
    world.registry->AddTeam(team);
    PlayerAgent* leader = world.registry->CreatePlayerTeam(teamId);
    leader->transform()->set_position(at);
    leader->lastPosition = at;
    leader->isLockState = true;
    for (int i = 0; i < followers; ++i) {
      NpcAgent* npc = world.registry->CreateFollower(leader, followersAt + Vector3(0.3f * i, 0, 0), false, false);
      npc->invincibleTime = 0.0f;
      npc->isLockState = true;
    }
    return leader;
  }

  // An officer standing still, so only the rule under test moves anything.
  PoliceAgent* Officer(const Vector3& at) {
    PoliceAgent* p = world.registry->CreatePolice(at, false);
    p->speed = 0.0f;
    return p;
  }

  MatchWorld world;
  WeedRingManager* ring = nullptr;
};

TEST(PoliceTest, CatchesOneFollowerOnlyWhenItAndItsLeaderStandOutsideTheRing) {
  struct Case {
    const char* what;
    Vector3 leaderAt, followersAt;
    float leaderCD;
    bool caught;
  } cases[] = {
      {"both outside", {80, 0, 80}, {80, 0, 70}, 0.0f, true},
      {"follower inside", {80, 0, 80}, {25, 0, 20}, 0.0f, false},
      {"leader inside", {22, 0, 22}, {80, 0, 70}, 0.0f, false},
      {"leader on cool-down", {80, 0, 80}, {80, 0, 70}, 0.1f, false},
  };
  for (const Case& c : cases) {
    PoliceWorld w;
    PlayerAgent* leader = w.Leader(2, c.leaderAt, 3, c.followersAt);
    leader->damageDestroyChildCD = c.leaderCD;
    w.Frames(1);
    PoliceAgent* police = w.Officer(c.followersAt);
    police->checkColliderCD = 0.0f;
    w.Frames(1);  // visibility catches up
    if (c.leaderCD > 0) leader->damageDestroyChildCD = c.leaderCD;
    const int before = leader->amount;
    const bool caught = police->CheckCatch();
    EXPECT_EQ(caught, c.caught) << c.what;
    EXPECT_EQ(before - leader->amount, c.caught ? 1 : 0) << c.what;
    if (c.caught) {
      EXPECT_FLOAT_EQ(police->checkColliderCD, ConfigManager::PoliceSensorDuration) << c.what;
    }
  }
}

TEST(PoliceTest, ALeaderWithFollowersLosesNothingButTheOfficerStillWaits) {
  PoliceWorld w;
  PlayerAgent* leader = w.Leader(4, {80, 0, 80}, 2, {20, 0, 24});  // followers safe inside the ring
  w.Frames(1);
  PoliceAgent* police = w.Officer({80, 0, 80});
  w.Frames(1);
  police->checkColliderCD = 0.0f;
  EXPECT_TRUE(police->CheckCatch());
  EXPECT_EQ(leader->amount, 3);
  EXPECT_FALSE(leader->isDeath);
  EXPECT_FLOAT_EQ(police->checkColliderCD, 0.5f);
  EXPECT_FALSE(police->CheckCatch()) << "cooling down";
}

TEST(PoliceTest, OfficersOffScreenCatchNothing) {
  PoliceWorld w;
  GameObject::Find("Main Camera")->transform()->set_position({5000, 300, 5000});
  PlayerAgent* leader = w.Leader(5, {80, 0, 80}, 2, {80, 0, 70});
  PoliceAgent* police = w.Officer({80, 0, 70});
  w.Frames(30);
  EXPECT_EQ(leader->amount, 3);
  police->checkColliderCD = 0.0f;
  EXPECT_FALSE(police->CheckCatch());
  EXPECT_EQ(leader->amount, 3);
}

TEST(PoliceTest, TheFifthGuardNearOneRoadPointPatrols) {
  PoliceWorld w;
  ConfigManager::PoliceStayProp = 0.7f;  // the draw is an integer in [0, 1): always 0, always a guard
  std::vector<bool> patrols;
  for (int i = 0; i < 6; ++i) patrols.push_back(w.Officer({82, 0, 81})->isMoveFromRoad);
  EXPECT_EQ(patrols, (std::vector<bool>{false, false, false, false, true, true}));
  // Another road point keeps its own count.
  EXPECT_FALSE(w.Officer({2, 0, 1})->isMoveFromRoad);
}

TEST(PoliceTest, InsideTheRingAnOfficerTurnsStraightOutward) {
  PoliceWorld w;
  PoliceAgent* police = w.Officer({28, 0, 20});
  w.Frames(2);
  EXPECT_TRUE(police->isInSafeArea);
  const Vector3 out = police->targetPos - police->transform()->position();
  EXPECT_NEAR(out.magnitude(), 10.0f, 0.5f);
  EXPECT_GT(out.normalized().x, 0.95f) << "away from the ring's centre";
}

TEST(PoliceTest, ThreeSecondsInTheNextSafeCircleInTotalRemoveTheOfficer) {
  PoliceWorld w;
  PoliceAgent* police = w.Officer({22, 0, 20});
  Ref<PoliceAgent> ref(police);
  w.Frames(45);  // 1.5 s inside
  police->transform()->set_position({80, 0, 80});
  w.Frames(30);  // outside: the time so far is kept
  ASSERT_TRUE(ref);
  EXPECT_NEAR(police->inSafeTime, 1.5f, 2 * kFrame);
  police->transform()->set_position({22, 0, 20});
  w.Frames(50);  // 1.67 s more: past 3 s in total
  EXPECT_FALSE(ref);
  for (const auto& p : w.world.registry->policeList) EXPECT_NE(p.get(), police);
}

TEST(PoliceTest, AnOfficerSpawnedOffTheNavigationMeshLogsOnceAndKeepsRunning) {
  PoliceWorld w;
  Log::ResetForTests();
  const int before = LinesWith("off the navigation mesh");
  PoliceAgent* police = w.world.registry->CreatePolice({900, 0, 900}, false);
  ASSERT_NE(police, nullptr);
  w.Frames(30);
  EXPECT_EQ(LinesWith("off the navigation mesh") - before, 1);
}

}  // namespace

namespace {

TEST(PoliceTest, WithTheAreaEffectOnTheOfficerShowsARedTranslucentRingOfItsCatchRadius) {
  const bool was = ConfigManager::UsePoliceAreaEffect;
  ConfigManager::UsePoliceAreaEffect = true;
  PoliceWorld w;
  PoliceAgent* police = w.Officer({80, 0, 80});
  ConfigManager::UsePoliceAreaEffect = was;
  Transform* ring = police->dangerRing.get();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  EXPECT_NEAR(ring->localScale().x, 0.8f * police->sensorRange, 1e-4f);
  auto* r = ring->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->mesh, nullptr);
  EXPECT_GT(r->mesh->indexCount(), 0);
  ASSERT_NE(r->drawMaterial(), nullptr);
  EXPECT_TRUE(r->drawMaterial()->blended);
  const Color c = r->drawMaterial()->color();
  EXPECT_GT(c.r, 0.8f);
  EXPECT_LT(c.g, 0.3f);
  EXPECT_LT(r->drawMaterial()->GetFloat("_AlphaScale", 1.0f), 1.0f);
}

}  // namespace

namespace {

// 0.3 s outside the ring is fifteen physics steps of 0.02 s, although fifteen float steps add up
// to a hair under 0.3 s: the pedestrian dies on the fifteenth, not a step later.
TEST(PoliceTest, APedestrianOutsideTheRingDiesOnTheStepItsTimeIsUp) {
  PoliceWorld w;
  NpcAgent* npc = w.world.registry->CreateNpc();
  npc->transform()->set_position({80, 0, 80});
  Ref<NpcAgent> ref(npc);
  const float step = Time::fixedDeltaTime;
  int steps = 0;
  while (ref.get() && !ref->isKilled() && steps < 30) {
    w.world.engine.Tick(step);
    w.Pin();
    ++steps;
  }
  EXPECT_NEAR(steps * step, 0.3f, 1e-4f) << steps << " steps";
}

// Whatever the steps, a timing summed from them is due at the first step whose exact sum reaches
// it: never a step late for float rounding, never early.
TEST(AccumulatedTimeTest, ATimingIsDueAtTheStepItsExactSumReaches) {
  const std::vector<std::vector<float>> patterns = {
      {0.02f}, {1.0f / 60.0f}, {1.0f / 144.0f}, {0.013f, 0.021f, 0.0167f, 0.034f, 0.009f}};
  for (const auto& pattern : patterns)
    for (float due : {0.25f, 0.3f, 0.4f, 0.5f, 1.0f, 3.0f}) {
      float summed = 0.0f;
      double exact = 0.0;
      int expected = -1, fired = -1;
      for (int i = 0; i < 2000 && (expected < 0 || fired < 0); ++i) {
        const float dt = pattern[i % pattern.size()];
        summed += dt;
        exact += static_cast<double>(dt);
        if (expected < 0 && exact >= static_cast<double>(due) - 1e-6) expected = i;
        if (fired < 0 && QorUtils::AccumulatedTime::Reached(summed, due)) fired = i;
      }
      EXPECT_EQ(fired, expected) << "due " << due << " with steps of " << pattern[0];
    }
}

}  // namespace
