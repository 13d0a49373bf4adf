/*
 * Checks the registry that creates, lists and removes leaders, followers, pedestrians and
 * officers, and the counts that must stay in step with it. A crowd's size lives both in the
 * leader's amount and in its team record, so several tests change one and read the other. A team
 * record has to be added before its leader is created, since the leader is tied to it by id at
 * creation. Most tests call the registry directly on a tiny grid; frames are run only where
 * start-up, timers or a begun match matter.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/PoliceAgent.h"
#include "game/flow/GlobalEvents.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::MatchWorld;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

namespace {

// Builds a team record by hand. A crowd of zero also marks the team as out, so Team(3, 0, 4) is a
// beaten team with four kills.
std::shared_ptr<TeamData> Team(int id, int childCount, int kills) {
  auto t = std::make_shared<TeamData>();
  t->teamId = id;
  t->childCount = childCount;
  t->killCount = kills;
  t->isDeath = childCount == 0;
  return t;
}

TEST(AgentManagerOrder, TeamsSortByCrowdThenKillsThenLowerIdAndTheFirstLeaderFollows) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, int>> teams;  // id, crowd, kills
    std::vector<int> order;
  };
  // Every input is listed in an order other than the expected one, so a sort that does nothing
  // fails. In the last row teams 4 and 2 come first with crowds of 2 and 1; teams 3 and 1 are out
  // and follow by kills, 4 before 0.
  const Case cases[] = {
      {"more kills first among equal crowds", {{1, 30, 1}, {2, 30, 2}}, {2, 1}},
      {"lower id first among equal crowds and kills", {{5, 30, 0}, {3, 30, 0}}, {3, 5}},
      {"bigger crowd first whatever the kills", {{1, 5, 9}, {2, 6, 0}}, {2, 1}},
      {"teams that are out last, by their kills", {{1, 0, 0}, {2, 1, 0}, {3, 0, 4}, {4, 2, 0}}, {4, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row keeps the teams of earlier rows out of the sort.
    MatchWorld world(MatchWorld::Grid(2), false);
    for (auto [id, crowd, kills] : c.teams) world.registry->AddTeam(Team(id, crowd, kills));
    world.registry->SortTeamOrder();
    std::vector<int> order;
    for (auto& t : world.registry->teams) order.push_back(t->teamId);
    EXPECT_EQ(order, c.order);
  }
}

TEST(AgentManagerOrder, TheFirstLeaderIsTheLeadingTeamsLeaderAndNoneWhenThatTeamIsOut) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  reg.AddTeam(Team(1, 1, 0));
  reg.AddTeam(Team(2, 1, 0));
  PlayerAgent* one = reg.CreatePlayerTeam(1);
  PlayerAgent* two = reg.CreatePlayerTeam(2);
  ASSERT_TRUE(one && two);
  // A leader starts with an amount of 1, so team 2 now has 5 against 1. The sort reads the team
  // records, so the change must have reached the record too.
  two->AddAmount(4);
  reg.SortTeamOrder();
  EXPECT_EQ(reg.firstLeader.get(), two);

  // Only the records are put out here; both leader objects still exist. The first leader must
  // become null because of the record, not because the object is gone.
  reg.FindTeam(1)->killCount = 0;
  reg.FindTeam(2)->childCount = 0;
  reg.FindTeam(2)->isDeath = true;
  reg.FindTeam(1)->childCount = 0;
  reg.FindTeam(1)->isDeath = true;
  reg.SortTeamOrder();
  EXPECT_EQ(reg.firstLeader.get(), nullptr);
}

TEST(AgentManagerRegistry, RegistrationRules) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  int joins = 0, quits = 0;
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderJoin,
                           QorEvents::GlobalDelegate<PlayerAgent*>(
                               &joins, std::function<void(PlayerAgent*)>([&](PlayerAgent*) { ++joins; })));
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderQuit,
                           QorEvents::GlobalDelegate<PlayerAgent*>(
                               &quits, std::function<void(PlayerAgent*)>([&](PlayerAgent*) { ++quits; })));

  // A pedestrian registered twice counts once.
  NpcAgent* npc = reg.CreateNpc();
  ASSERT_NE(npc, nullptr);
  // CreateNpc has already registered the pedestrian, so this is the second registration.
  reg.AddNpc(npc);
  EXPECT_EQ(reg.walkNpcList.size(), 1u);
  EXPECT_EQ(reg.hasSpawnNpcCount, 1);
  reg.RemoveNpc(npc);
  // Removing a pedestrian that is no longer listed must do nothing.
  reg.RemoveNpc(npc);
  EXPECT_TRUE(reg.walkNpcList.empty());
  reg.AddNpc(npc);
  // The spawn count is a running total: removal does not lower it, so adding the same pedestrian
  // again takes it from 1 to 2.
  EXPECT_EQ(reg.hasSpawnNpcCount, 2);

  // A team added twice is listed once; a leader without a registered team has no record.
  auto player = Team(0, 0, 0);
  reg.AddTeam(player);
  reg.AddTeam(player);
  EXPECT_EQ(reg.teams.size(), 1u);
  // The record with id 0 is the one kept as the player's, and it is the same shared object, not a
  // copy.
  EXPECT_EQ(reg.playerTeamData, player);
  PlayerAgent* stray = reg.CreatePlayerTeam(7);
  ASSERT_NE(stray, nullptr);
  EXPECT_FALSE(stray->teamData);
  // The amount must change even with no team record to update: 1 plus 2 gives 3.
  stray->AddAmount(2);
  EXPECT_EQ(stray->amount, 3);

  // Leaders: registered with their team, announced twice on join (by Init and the registry).
  PlayerAgent* leader = reg.CreatePlayerTeam(0);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->teamData, player);
  EXPECT_EQ(reg.playerLeader.get(), leader);
  EXPECT_EQ(leader->speed, ConfigManager::PlayerSpeed);
  EXPECT_EQ(leader->sensorRange, 4.0f);
  // The stray leader counts as well: two leaders, announced twice each, make 4.
  EXPECT_EQ(joins, 4);
  reg.RemoveLeader(leader);
  EXPECT_EQ(reg.playerLeader.get(), nullptr);
  // The stray is the one left.
  EXPECT_EQ(reg.leaderList.size(), 1u);
  EXPECT_EQ(quits, 1);
}

TEST(AgentManagerRegistry, DestroyingALeaderPutsItsTeamOutAndRemovesIt) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  reg.AddTeam(Team(4, 1, 0));
  PlayerAgent* leader = reg.CreatePlayerTeam(4);
  ASSERT_NE(leader, nullptr);
  leader->AddAmount(5);
  reg.DestroyLeader(leader, 2);
  EXPECT_EQ(reg.FindTeam(4)->childCount, 0);
  EXPECT_TRUE(reg.FindTeam(4)->isDeath);
  // The leader leaves the list at once, before any frame runs; the tick below checks that a later
  // frame does not disturb this.
  EXPECT_TRUE(reg.leaderList.empty());
  world.engine.Tick(0.02f);
  EXPECT_EQ(reg.leaderList.size(), 0u);
}

TEST(AgentManagerRegistry, TheFifthOfficerNearOnePointPatrols) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  world.engine.Tick(0.02f);  // Start sizes the post counts
  std::vector<bool> roams;
  for (int i = 0; i < 6; ++i) {
    PoliceAgent* p = reg.CreatePolice(Vector3(1.0f, 0, 1.0f), false);
    ASSERT_NE(p, nullptr);
    roams.push_back(p->isMoveFromRoad);
    EXPECT_EQ(p->monitorPosition, Vector3(1.0f, 0, 1.0f));
    EXPECT_EQ(p->sensorRange, ConfigManager::PoliceSensorRange);
  }
  // The first four officers hold the post and the rest roam. Roaming officers are not added to the
  // post's count, so it stays at 4 after six creations.
  EXPECT_EQ(roams, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(reg._cacheSaveStayPoliceAmount[0], 4);
  EXPECT_EQ(reg.policeList.size(), 6u);
  // The officer must drop out of the list immediately, as no frame runs before the check.
  reg.policeList.front()->DestorySelf();
  EXPECT_EQ(reg.policeList.size(), 5u);
}

TEST(AgentManagerRegistry, FollowersAroundALeaderNeedTheNavigationMesh) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  reg.AddTeam(Team(1, 1, 0));
  PlayerAgent* leader = reg.CreatePlayerTeam(1);
  ASSERT_NE(leader, nullptr);
  reg.CreateFollowersToLeader(leader, 10, false, false);
  // The amount includes the leader, while childRoot holds only the followers, hence 11 and 10.
  EXPECT_EQ(leader->amount, 11);
  EXPECT_EQ(leader->childRoot->childCount(), 10);

  // Far off the mesh nothing can be placed: it gives up instead of looping.
  leader->transform()->set_position(Vector3(5000, 0, 5000));
  reg.CreateFollowersToLeader(leader, 10, false, false);
  EXPECT_EQ(leader->amount, 11);
}

TEST(AgentManagerRegistry, LayerMasksLeaveOutTheTeamsOwnLayerAndTheScenery) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  // Tests the bit whose position is the layer's index. The mask is made unsigned first so that a
  // set top bit does not smear when shifted.
  auto has = [](int mask, const char* layer) {
    return (static_cast<uint32_t>(mask) >> Layers::NameToLayer(layer)) & 1u;
  };
  int mask = reg.GetTeamLayerMask(3, false);
  for (const char* seen : {"team0", "team4", "Npc", "Player", "Police", "Car"}) EXPECT_TRUE(has(mask, seen)) << seen;
  for (const char* unseen : {"team3", "Wall", "Building", "Default", "Push", "Area"})
    EXPECT_FALSE(has(mask, unseen)) << unseen;
  // The second argument removes pedestrians from the mask and leaves the other teams in it.
  EXPECT_FALSE(has(reg.GetTeamLayerMask(3, true), "Npc"));
  EXPECT_TRUE(has(reg.GetTeamLayerMask(3, true), "team0"));
  int police = reg.GetPoliceLayerMask();
  EXPECT_TRUE(has(police, "team9") && has(police, "Player"));
  EXPECT_FALSE(has(police, "Npc"));
}

// Crowd changes of hands as the registry and the people see them.
TEST(AgentManagerCrowd, PedestriansJoinAndFollowersChangeHandsOnlyToABiggerTeam) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  reg.AddTeam(Team(1, 1, 0));
  reg.AddTeam(Team(2, 1, 0));
  // Both leaders start with 1 member; this one earns its name only through the pedestrians added
  // below.
  PlayerAgent* big = reg.CreatePlayerTeam(1);
  PlayerAgent* small = reg.CreatePlayerTeam(2);
  ASSERT_TRUE(big && small);

  NpcAgent* walker = reg.CreateNpc();
  ASSERT_NE(walker, nullptr);
  // Joining has to update several things together: the walking list, the follower's leader, its
  // layer, its parent and the leader's amount.
  small->AddNpc(walker->gameObject(), true, true);
  EXPECT_EQ(small->amount, 2);
  EXPECT_TRUE(reg.walkNpcList.empty());
  EXPECT_EQ(walker->leader.get(), small);
  EXPECT_EQ(walker->gameObject()->layer, Layers::NameToLayer("team2"));
  EXPECT_EQ(walker->transform()->parent(), small->childRoot.get());

  // Equal teams never take from each other; a fresh follower cannot be taken.
  big->AddNpc(reg.CreateNpc()->gameObject(), false, false);
  big->AddNpc(walker->gameObject(), false, false);
  EXPECT_EQ(walker->leader.get(), small);
  // Now it is 3 against 2, so size no longer protects the walker and only its invincibility can.
  big->AddNpc(reg.CreateNpc()->gameObject(), false, false);
  big->AddNpc(walker->gameObject(), false, false);
  EXPECT_EQ(walker->leader.get(), small);  // still invincible

  // After 1.1 seconds the protection has run out. The same call now succeeds, moving one member
  // across: 3 becomes 4 and 2 becomes 1.
  world.Run(1.1f, 0.02f);
  big->AddNpc(walker->gameObject(), false, false);
  EXPECT_EQ(walker->leader.get(), big);
  EXPECT_EQ(big->amount, 4);
  EXPECT_EQ(small->amount, 1);
  EXPECT_EQ(reg.FindTeam(2)->childCount, 1);

  // Lost again: a pedestrian of the walking list, the leader one smaller.
  walker->ResetToNpc();
  EXPECT_EQ(big->amount, 3);
  EXPECT_EQ(walker->currentState, NpcAgent::State::Wondering);
  EXPECT_EQ(walker->teamId(), -1);
  // The other pedestrians all joined the bigger team, so the walker is the only entry.
  EXPECT_EQ(reg.walkNpcList.size(), 1u);
  EXPECT_TRUE(walker->isLockState);
  world.Run(1.1f, 0.02f);
  EXPECT_FALSE(walker->isLockState);
}

TEST(AgentManagerCrowd, AFollowerKilledTwiceInOneFrameCostsItsLeaderOneMember) {
  MatchWorld world(MatchWorld::Grid(2), false);
  auto& reg = *world.registry;
  reg.AddTeam(Team(1, 1, 0));
  PlayerAgent* leader = reg.CreatePlayerTeam(1);
  ASSERT_NE(leader, nullptr);
  reg.CreateFollowersToLeader(leader, 3, false, false);
  ASSERT_EQ(leader->amount, 4);
  auto* follower = leader->childRoot->GetChild(0)->gameObject()->GetComponent<NpcAgent>();
  follower->KillSelf();
  // The second call must see that the follower is already dead. Otherwise the amount would fall
  // from 4 to 2 instead of 3.
  follower->KillSelf();
  EXPECT_EQ(leader->amount, 3);
  EXPECT_EQ(leader->childRoot->childCount(), 2);
  EXPECT_EQ(leader->damageDestroyChildCD, ConfigManager::DamageDestroyChildCDMax);
}

TEST(AgentManagerCrowd, AnEatenLeaderGivesItsEaterAKillAndTenFollowers) {
  LevelManager::LockRandomSeed(7);  // a 3x3 grid leaves too few enemy starts for some seeds
  MatchWorld world(MatchWorld::Grid(3));
  // The leaders are read from the list only after this tick and the GameReady event.
  world.engine.Tick(0.02f);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  auto& reg = *world.registry;
  PlayerAgent* a = reg.leaderList[1].get();
  PlayerAgent* b = reg.leaderList.size() > 2 ? reg.leaderList[2].get() : nullptr;
  ASSERT_TRUE(a && b);
  // One follower is enough to protect a leader: the first KillPlayer must change nothing, and only
  // after the follower is removed does the second count.
  reg.CreateFollowersToLeader(b, 1, false, false);
  a->KillPlayer(b->gameObject());  // b still has a follower
  EXPECT_FALSE(b->isDeath);
  b->RemoveChild(1, false);
  a->KillPlayer(b->gameObject());
  EXPECT_TRUE(b->isDeath);
  EXPECT_EQ(a->killCount, 1);
  EXPECT_EQ(a->teamData->killCount, 1);
  // The eater was alone, so 1 plus the ten followers gained makes 11.
  EXPECT_EQ(a->amount, 11);
  EXPECT_TRUE(b->teamData->isDeath);
}

TEST(AgentManagerRegistry, ObstacleRadiusFollowsTheCrowdSize) {
  // The sizes sit on both sides of the two steps, 6 to 7 and 20 to 21. The radius does not simply
  // grow with the crowd: it drops from 2.0 to 1.5, then to 1.42, and is back at 2.0 for 200.
  const std::pair<int, float> cases[] = {{6, 2.0f}, {7, 1.5f}, {20, 1.5f}, {21, 1.42f}, {200, 2.0f}};
  for (auto [amount, radius] : cases) EXPECT_NEAR(PlayerAgent::ObstacleRadiusFor(amount), radius, 1e-5f) << amount;
}

}  // namespace
