/*
 * Checks how crowds gain and lose members: takeovers, eaten leaders, recruiting by touch,
 * followers that stray or get stuck, and figures that depend on crowd size. Apart from three tests
 * of pure size formulas, each builds a CrowdWorld, adds teams through the registry, and then calls
 * the agents' methods directly or steps the engine so that sensing and timers run. A leader counts
 * itself in its amount, so n followers mean an amount of n + 1 and n children under childRoot.
 * Destroyed agents stay reachable until the frame ends, which several tests use on purpose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::MatchWorld;

namespace {

// A small city whose match is running and whose player has touched the screen, without the
// enemy teams and pedestrians a real start brings: each test places exactly the agents it needs.
class CrowdWorld {
 public:
  CrowdWorld() : world(MatchWorld::Grid(3)) {
    world.engine.Tick(Time::fixedDeltaTime);  // the match manager starts and places the player
    world.level->GameReady = true;
    world.level->UserReady = true;
  }

  // The team data is registered first, because CreatePlayerTeam is given nothing but the id. The
  // leader is moved before its followers are created around it. They stand 0.2 apart along x, so
  // four of them get offsets of 1.5, 1.7, 1.9 and 2.1 and none share a spot.
  PlayerAgent* Leader(int teamId, const Vector3& at, int followers) {
    auto team = std::make_shared<TeamData>();
    team->teamId = teamId;
    world.registry->AddTeam(team);
    PlayerAgent* leader = world.registry->CreatePlayerTeam(teamId);
    Warp(leader, at);
    for (int i = 0; i < followers; ++i) Follower(leader, at + Vector3(1.5f + 0.2f * i, 0, 1.5f));
    return leader;
  }

  // A follower that joined long enough ago to be taken.
  NpcAgent* Follower(PlayerAgent* leader, const Vector3& at) {
    NpcAgent* npc = world.registry->CreateFollower(leader, at, false, false);
    npc->invincibleTime = 0.0f;
    return npc;
  }

  NpcAgent* Pedestrian(const Vector3& at) {
    NpcAgent* npc = world.registry->CreateNpc();
    npc->transform()->set_position(at);
    return npc;
  }

  // Holds a leader where it stands: it neither moves nor senses, and its crowd steers to `at`.
  static void Hold(PlayerAgent* leader, const Vector3& at) {
    leader->isLockState = true;
    leader->lastPosition = at;
  }

  // Moves lastPosition along as well, since the crowd steers to it and would otherwise head for
  // the place the leader has left.
  static void Warp(PlayerAgent* leader, const Vector3& at) {
    leader->transform()->set_position(at);
    leader->lastPosition = at;
  }

  // The body is moved and stopped together with the transform. With the transform alone, the next
  // physics step would carry on from the old position and speed.
  static void Place(NpcAgent* npc, const Vector3& at) {
    if (auto* body = npc->body.get()) {
      body->set_position(at);
      body->set_velocity(Vector3::zero);
    }
    npc->transform()->set_position(at);
  }

  // One tick is exactly one physics step of 0.02 s, so the loops below can count time in steps: 50
  // of them make a second.
  void Step() { world.engine.Tick(Time::fixedDeltaTime); }

  MatchWorld world;
};

// Counts the objects really parented to the leader, as a cross-check on the separately kept
// amount.
int Followers(const PlayerAgent* leader) { return leader->childRoot->childCount(); }

TEST(CrowdTakeOver, OnlyAStrictlyBiggerTeamTakesAFollowerWhoseProtectionHasRunOut) {
  struct Case {
    int taker, loser;  // followers of each side
    bool invincible;
    bool taken;
  };
  const Case cases[] = {
      {4, 2, false, true},   // 5 against 3
      {2, 2, false, false},  // equal teams never take from each other
      {2, 4, false, false},  // the smaller team cannot take
      {4, 2, true, false},   // joined less than 1 s ago
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.taker) + " vs " + std::to_string(c.loser));
    CrowdWorld w;
    PlayerAgent* taker = w.Leader(1, {0, 0, 0}, c.taker);
    PlayerAgent* loser = w.Leader(2, {40, 0, 0}, c.loser);
    // The teams stand 40 m apart and no step is run, so the direct AddNpc call below is the sole
    // cause of any change.
    NpcAgent* victim = loser->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
    victim->invincibleTime = c.invincible ? 0.5f : 0.0f;

    taker->AddNpc(victim->gameObject(), true, true);

    const int moved = c.taken ? 1 : 0;
    // Membership is kept in three places that must agree after a takeover: the leader's amount,
    // the children under childRoot, and the team data's childCount, which includes the leader.
    // With 4 against 2 they go from 5 and 3 to 6 and 2.
    EXPECT_EQ(taker->amount, 1 + c.taker + moved);
    EXPECT_EQ(loser->amount, 1 + c.loser - moved);
    EXPECT_EQ(Followers(taker), taker->amount - 1);
    EXPECT_EQ(Followers(loser), loser->amount - 1);
    EXPECT_EQ(taker->teamData->childCount, taker->amount);
    EXPECT_EQ(loser->teamData->childCount, loser->amount);
    EXPECT_EQ(victim->leader.get(), c.taken ? taker : loser);
    if (c.taken) {
      EXPECT_EQ(victim->teamId(), 1);
      EXPECT_EQ(victim->gameObject()->layer, Layers::NameToLayer("team1"));
      EXPECT_FLOAT_EQ(victim->invincibleTime, 1.0f);  // and cannot be taken back at once
      loser->AddNpc(victim->gameObject(), true, true);
      EXPECT_EQ(victim->leader.get(), taker);
    }
  }
}

TEST(CrowdTakeOver, ALeaderTouchingItselfOrItsOwnFollowerChangesNothing) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(1, {0, 0, 0}, 2);
  NpcAgent* own = leader->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
  // The three calls cover contact within one's own team: taking a follower again, eating oneself
  // and recruiting oneself.
  leader->AddNpc(own->gameObject(), true, true);
  leader->KillPlayer(leader->gameObject());
  leader->AddNpc(leader->gameObject(), true, true);
  EXPECT_EQ(leader->amount, 3);
  EXPECT_EQ(Followers(leader), 2);
  EXPECT_FALSE(leader->isDeath);
}

TEST(CrowdTakeOver, AMemberKilledThisFrameCannotBeTakenBeforeItIsGone) {
  CrowdWorld w;
  PlayerAgent* taker = w.Leader(1, {0, 0, 0}, 4);
  PlayerAgent* loser = w.Leader(2, {40, 0, 0}, 2);
  NpcAgent* victim = loser->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
  NpcAgent* walker = w.Pedestrian({20, 0, 20});
  // The victim is unprotected and the taker is bigger, 5 against 3, so nothing but its death can
  // make the takeover fail. The loser's count drops to 2 at once, although the object still
  // exists.
  victim->KillSelf();
  walker->KillSelf();
  // Both objects live until the frame ends, so sensors can still report them.
  taker->AddNpc(victim->gameObject(), true, true);
  taker->AddNpc(walker->gameObject(), true, true);
  EXPECT_EQ(taker->amount, 5);
  EXPECT_EQ(loser->amount, 2);
  EXPECT_EQ(Followers(taker), 4);
  EXPECT_EQ(Followers(loser), 1);
}

TEST(CrowdEating, ALeaderIsEatenOnlyOnceItsFollowersAreGoneAndTheEaterGetsTen) {
  CrowdWorld w;
  PlayerAgent* eater = w.Leader(1, {0, 0, 0}, 4);
  PlayerAgent* prey = w.Leader(2, {40, 0, 0}, 2);
  Ref<PlayerAgent> preyRef(prey);
  eater->KillPlayer(prey->gameObject());
  EXPECT_FALSE(prey->isDeath);
  EXPECT_EQ(eater->killCount, 0);

  // Asking for child 0 twice works because a follower that is taken leaves the prey's childRoot at
  // once and the next one moves up.
  for (int i = 0; i < 2; ++i) eater->AddNpc(prey->childRoot->GetChild(0)->gameObject(), false, false);
  ASSERT_EQ(prey->amount, 1);
  eater->KillPlayer(prey->gameObject());
  EXPECT_TRUE(prey->isDeath);
  EXPECT_EQ(eater->killCount, 1);
  EXPECT_EQ(eater->teamData->killCount, 1);
  // The eater itself, its 4 followers, the 2 taken from the prey and the reward of 10 make 17,
  // each with a real follower behind it.
  EXPECT_EQ(eater->amount, 1 + 4 + 2 + 10);
  EXPECT_EQ(Followers(eater), eater->amount - 1);
  EXPECT_TRUE(prey->teamData->isDeath);
  EXPECT_EQ(prey->teamData->childCount, 0);
  eater->KillPlayer(prey->gameObject());  // a second bite at the same leader does nothing
  EXPECT_EQ(eater->killCount, 1);
  // The prey object was still there for the second bite, as no frame had passed. This step ends
  // the frame and the Ref turns null.
  w.Step();
  EXPECT_EQ(preyRef.get(), nullptr);
}

TEST(CrowdEating, CaughtByThePoliceOnlyWithoutFollowers) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(3, {0, 0, 0}, 1);
  leader->KillSelf();
  EXPECT_FALSE(leader->isDeath);
  // Takes the amount from 2 to 1, after which the same KillSelf call that was refused above
  // succeeds.
  leader->RemoveChild(1, false);
  leader->KillSelf();
  EXPECT_TRUE(leader->isDeath);
}

TEST(CrowdSensing, ALeaderRecruitsAPedestrianItTouchesAndEatsAFollowerlessSmallerLeader) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(1, {0, 0, 0}, 1);
  NpcAgent* walker = w.Pedestrian({2, 0, 0});
  walker->isLockState = true;
  w.Step();
  EXPECT_EQ(walker->leader.get(), leader);
  EXPECT_EQ(leader->amount, 3);

  // Created far out of reach and warped in afterwards, so the contact begins at a known step. It
  // is alone against a team of 3 by then.
  PlayerAgent* lone = w.Leader(2, {40, 0, 40}, 0);
  Ref<PlayerAgent> loneRef(lone);
  CrowdWorld::Warp(lone, {0, 0, 2.5f});
  lone->isLockState = true;
  w.Step();
  w.Step();
  EXPECT_EQ(loneRef.get(), nullptr);
  EXPECT_EQ(leader->killCount, 1);
}

TEST(CrowdLeash, LeashLengthFollowsTheCrowdSize) {
  // The values fit 40 m plus one for each full ten members beyond 150, with a ceiling of 120: 500
  // gives 40 + 35 = 75, while 159 has no full ten yet and stays at 40.
  const std::pair<int, float> cases[] = {{1, 40}, {159, 40}, {160, 41}, {500, 75}, {949, 119}, {950, 120}, {5000, 120}};
  for (auto [amount, leash] : cases) EXPECT_FLOAT_EQ(NpcAgent::LeashFor(amount), leash) << amount;
}

TEST(CrowdLeash, AFollowerBeyondTheLeashForASecondWandersAgain) {
  for (float distance : {45.0f, 35.0f}) {
    SCOPED_TRACE(distance);
    CrowdWorld w;
    PlayerAgent* leader = w.Leader(1, {0, 0, 0}, 1);
    // Sets the bookkeeping without creating the members, as the leash depends on the number alone.
    // Losing the one real follower then leaves 99.
    leader->amount = 100;  // leash 40 m
    CrowdWorld::Hold(leader, {0, 0, 0});
    NpcAgent* follower = leader->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
    int lostAt = -1;
    for (int step = 0; step < 100 && lostAt < 0; ++step) {
      CrowdWorld::Place(follower, {distance, 0, 0});  // held out there, moving every step
      // Makes the follower look as if it had moved, so that the rule for stuck followers cannot
      // release it first and hide the leash.
      follower->_lastPosition = Vector3::zero;
      w.Step();
      if (follower->currentState == NpcAgent::State::Wondering) lostAt = step;
    }
    if (distance > 40.0f) {
      // 1 s beyond the leash is 50 steps; it is let go at the start of the next one.
      EXPECT_EQ(lostAt, 50);
      EXPECT_EQ(follower->leader.get(), nullptr);
      EXPECT_EQ(leader->amount, 99);
      EXPECT_EQ(follower->gameObject()->layer, Layers::NameToLayer("Npc"));
      EXPECT_TRUE(follower->isLockState);  // stands still for a second
      EXPECT_NE(std::find(w.world.registry->walkNpcList.begin(), w.world.registry->walkNpcList.end(), follower),
                w.world.registry->walkNpcList.end());
    } else {
      EXPECT_EQ(lostAt, -1);
    }
  }
}

TEST(CrowdStuck, AFollowerStuckOffScreenForASecondIsLostThenWalksOnAfterItsPause) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(1, {0, 0, 0}, 1);
  CrowdWorld::Hold(leader, {0, 0, 0});
  NpcAgent* follower = leader->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
  int lostAt = -1;
  for (int step = 0; step < 100 && lostAt < 0; ++step) {
    // At 10 m it is well within the 40 m leash, so distance cannot be the reason it is lost.
    CrowdWorld::Place(follower, {10, 0, 0});  // pinned: it wants to move but cannot
    w.Step();
    if (follower->currentState == NpcAgent::State::Wondering) lostAt = step;
  }
  ASSERT_GE(lostAt, 49);
  EXPECT_LE(lostAt, 52);
  EXPECT_EQ(leader->amount, 1);
  EXPECT_TRUE(follower->isLockState);
  // 55 steps are 1.1 s, just longer than the pause of one second. The follower is no longer
  // pinned, so its body can pick up speed.
  for (int i = 0; i < 55; ++i) w.Step();
  EXPECT_FALSE(follower->isLockState);
  EXPECT_GT(follower->body->velocity().magnitude(), 0.0f);
}

TEST(CrowdContactCheck, AFollowerSensesEveryPointFourSecondsOfPhysicsTime) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(1, {0, 0, 0}, 1);
  NpcAgent* follower = leader->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
  const Vector3 at(20, 0, 0);
  CrowdWorld::Place(follower, at);
  // A held leader does not sense, so any recruit in this test must come from the follower's own
  // check.
  CrowdWorld::Hold(leader, at);  // the follower has arrived and stands still
  auto recruitAfter = [&](const Vector3& where) {
    NpcAgent* walker = w.Pedestrian(where);
    walker->isLockState = true;
    // Returns the number of steps until the walker joins, or -1 if it has not joined after 60
    // steps, which is 1.2 s.
    for (int step = 1; step <= 60; ++step) {
      w.Step();
      if (walker->leader.get() == leader) return step;
    }
    return -1;
  };
  // The check may be at any point of its interval when the test begins, so the first recruit has
  // just an upper bound. It also marks the moment from which the next interval is measured
  // exactly.
  const int first = recruitAfter(at + Vector3(1.5f, 0, 0));
  ASSERT_GT(first, 0);
  EXPECT_LE(first, 20);
  // From one check to the next is 0.4 s: 20 steps of 0.02 s, never 21.
  // (Standing still off screen, it would be lost after 1 s: two checks fit before that.)
  EXPECT_EQ(recruitAfter(at + Vector3(0, 0, 1.5f)), 20);
}

TEST(CrowdLostLeader, FollowersOfALeaderDestroyedInTheSameStepWalkOnAsPedestrians) {
  CrowdWorld w;
  PlayerAgent* leader = w.Leader(4, {0, 0, 0}, 3);
  // Collected before the leader is destroyed, since its childRoot cannot be walked afterwards. A
  // follower destroyed along with it would show up as a null Ref.
  std::vector<Ref<NpcAgent>> followers;
  for (Transform* c : leader->childRoot->children()) followers.emplace_back(c->gameObject()->GetComponent<NpcAgent>());
  Object::Destroy(leader->gameObject());
  w.Step();
  for (auto& ref : followers) {
    NpcAgent* npc = ref.get();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->currentState, NpcAgent::State::Wondering);
    EXPECT_EQ(npc->leader.get(), nullptr);
    EXPECT_EQ(npc->teamId(), -1);
    EXPECT_EQ(npc->agentType(), AgentType::Wondering);
  }
  for (int i = 0; i < 60; ++i) w.Step();  // and nothing breaks while they walk off
}

TEST(CrowdDamage, FollowersJoiningInOnABuildingGrowWithTheCrowd) {
  // The values fit one pick plus a hundredth of the followers, rounded with halves going to the
  // even number: 150 gives 1.5, rounded to 2, so 3 picks. 250 gives 2.5, also rounded to 2, so
  // still 3, and 251 is the first to reach 4.
  const std::pair<int, int> cases[] = {{1, 1}, {49, 1}, {51, 2}, {150, 3}, {250, 3}, {251, 4}};
  for (auto [followers, picks] : cases) EXPECT_EQ(PlayerAgent::DamagePicksFor(followers), picks) << followers;
}

TEST(CrowdObstacle, TheLeadersObstacleRadiusFollowsTheCrowdSize) {
  // The radius does not simply grow with the crowd: it drops from 2.0 to 1.5 at 7 members, lies at
  // 1.42 at 21 and is back at 2.0 by 200. The pairs 6 and 7, and 20 and 21, pin both sides of each
  // jump.
  const std::pair<int, float> cases[] = {{1, 2.0f}, {6, 2.0f}, {7, 1.5f}, {20, 1.5f}, {21, 1.42f}, {200, 2.0f}};
  for (auto [amount, radius] : cases) EXPECT_FLOAT_EQ(PlayerAgent::ObstacleRadiusFor(amount), radius) << amount;
}

}  // namespace
