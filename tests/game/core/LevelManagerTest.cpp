/*
 * Plays matches on a small street grid, frame by frame, and checks how the level manager sets up
 * the teams, runs the clock and fills the streets. The order of set-up matters: a seed is locked
 * before MatchWorld is built, while save data and listeners are changed after it, because its
 * constructor resets the save and empties the event bus. The first tick then creates the player's
 * team, and GameReady is dispatched before the enemies are looked at. From there time moves only
 * through Tick and Run, and results are read from the level, its timers and the agent registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/BaseAdManager.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIPopExtraTime.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::MatchWorld;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

namespace {

// Everything the seed decides about a match's set-up, in creation order.
struct MatchSetUp {
  int playerPoint = -1;
  std::vector<std::string> names;
  std::vector<std::string> colours;
  std::vector<int> skins, ranks;
  std::vector<Vector3> leaders, pedestrians;
  // Lists are compared element by element, so the same enemies created in another order count as a
  // different set-up.
  bool operator==(const MatchSetUp&) const = default;
};

// Plays one match up to GameReady and copies out what the seed decided. The seed has to be locked
// on each call, since the MatchWorld destructor releases the lock. The world is local, so the
// result holds plain values and no pointers into it.
MatchSetUp PlayMatchSetUp(int seed) {
  LevelManager::LockRandomSeed(seed);
  MatchWorld world(MatchWorld::Grid(5));
  GameSave::Data().userRank = 10;
  world.engine.Tick(0.02f);  // Start: the player's team
  MatchSetUp s;
  // Read before GameReady, when the player's start is already chosen. A value below 0 means that
  // no road start was found.
  s.playerPoint = world.level->_lastPlayerGeneratePoint;
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  for (auto& team : world.registry->teams) {
    // Team 0 is the player's and does not belong to the enemies' set-up.
    if (team->teamId == 0) continue;
    s.names.push_back(team->name);
    s.colours.push_back(team->teamColor.ToHex());
    s.skins.push_back(team->skin);
    s.ranks.push_back(team->rank);
  }
  for (auto& l : world.registry->leaderList) s.leaders.push_back(l->transform()->position());
  for (auto& n : world.registry->walkNpcList) s.pedestrians.push_back(n->transform()->position());
  return s;
}

TEST(LevelManagerSetUp, TheSameSeedReplaysTheWholeSetUpAndAnotherSeedDoesNot) {
  // The three matches run one after another, each world gone before the next is built. The
  // repeated seed therefore also shows that nothing left by the first match leaks into the second.
  MatchSetUp a = PlayMatchSetUp(1234), b = PlayMatchSetUp(1234), c = PlayMatchSetUp(98765);
  ASSERT_EQ(a.names.size(), 9u);  // 5x5 crossings leave enough starts for nine enemies
  EXPECT_GE(a.pedestrians.size(), 200u);
  EXPECT_GE(a.playerPoint, 0);
  EXPECT_EQ(a, b);
  // Names and pedestrians are compared separately. A single a != c would already pass if just one
  // of them depended on the seed.
  EXPECT_NE(a.names, c.names);
  EXPECT_NE(a.pedestrians, c.pedestrians);
}

TEST(LevelManagerSetUp, EnemiesGetDistinctNamesColoursAndStartsAwayFromThePlayer) {
  LevelManager::LockRandomSeed(42);
  MatchWorld world(MatchWorld::Grid(5));
  world.engine.Tick(0.02f);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  auto& reg = *world.registry;
  const PathManager::Point* start = world.paths->GetPoint(world.level->_lastPlayerGeneratePoint);
  std::vector<std::string> names, colours;
  for (auto& team : reg.teams) {
    if (team->teamId == 0) continue;
    // Each team is compared with those before it and added to the lists afterwards, so a count of
    // 0 means no duplicate and a team never meets itself.
    EXPECT_EQ(std::count(names.begin(), names.end(), team->name), 0) << team->name;
    EXPECT_EQ(std::count(colours.begin(), colours.end(), team->teamColor.ToHex()), 0);
    EXPECT_NE(team->teamColor, reg.playerTeamData->teamColor);
    EXPECT_NE(team->skin, reg.gameTemplateData.policeSkinId);
    // The skin is an index into skinColors, and the team's colour has to be the one stored at that
    // index.
    EXPECT_EQ(reg.gameTemplateData.skinColors[team->skin], team->teamColor);
    names.push_back(team->name);
    colours.push_back(team->teamColor.ToHex());
  }
  for (auto& ref : reg.leaderList) {
    PlayerAgent* l = ref.get();
    ASSERT_TRUE(l->teamData);
    if (l->teamId() == 0) continue;
    // The leader's start is worked out from where it stands, as the road point closest to it. This
    // holds because no frame runs after GameReady, so no leader has walked away yet.
    const PathManager::Point* p = world.paths->GetClosestPoint(l->transform()->position(), false);
    EXPECT_NE(p->id, start->id);
    // Neighbouring crossings are ruled out as well: an enemy may start neither on the player's
    // point nor on one listed in its closePoints.
    EXPECT_EQ(std::count(start->closePoints.begin(), start->closePoints.end(), p->id), 0);
    EXPECT_EQ(l->speed, ConfigManager::EnemySpeed);
  }
}

TEST(LevelManagerSetUp, FewRoadStartsMeanFewerEnemiesAndThePlayerIsStillPlaced) {
  struct Case {
    const char* city;
    std::vector<std::pair<int, int>> cells;
    // Tells whether the city has a road start for the player. If not, the start index stays below
    // 0 and the player is placed at the origin.
    bool playerOnAStart;
  };
  const Case cases[] = {
      {"one T crossing", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, true},
      {"a straight road", {{0, 0}, {1, 0}, {2, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    MatchWorld world(c.cells);
    world.engine.Tick(0.02f);
    GlobalEvent::Dispatcher(GlobalEvents::GameReady);
    // One team and one leader are the player's own, so neither city gets an enemy.
    ASSERT_EQ(world.registry->teams.size(), 1u);
    ASSERT_EQ(world.registry->leaderList.size(), 1u);
    PlayerAgent* player = world.registry->playerLeader.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(world.level->_lastPlayerGeneratePoint >= 0, c.playerOnAStart);
    // In the T city the cell (1, 0) has three neighbours, (0, 0), (2, 0) and (1, 1). It is the
    // only junction, and with 40 m blocks it lies at (40, 0, 0). The straight road has no such
    // cell.
    const Vector3 expected = c.playerOnAStart ? Vector3(matchtest::kBlock, 0, 0) : Vector3::zero;
    EXPECT_EQ(player->transform()->position(), expected);
    EXPECT_TRUE(world.level->GameReady);
  }
}

TEST(LevelManagerSetUp, AShortNamesListAndAnUnknownSkinLevelStillStartTheMatch) {
  // Built without a level manager, because the names path must be changed before the first tick
  // starts the level. world.level therefore stays null here, and the manager is created by hand.
  MatchWorld world(MatchWorld::Grid(4), false);
  // No skin has this level, so the player has to fall back to the skin of level 0, as checked
  // below.
  GameSave::Data().userSkinIndex = 99;
  auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  level->namesTextZH = "config/NoSuchNames";
  world.engine.Tick(0.02f);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  auto& reg = *world.registry;
  // More than two teams means the player and at least two rivals, so the lookups of teams 1 and 2
  // below find something.
  ASSERT_GT(reg.teams.size(), 2u);
  EXPECT_EQ(reg.playerTeamData->skin, ConfigManager::GetSkin(0));
  // Without a list of names, a team is called by a fixed word followed by its team id.
  EXPECT_EQ(reg.FindTeam(1)->name, "队伍1");
  EXPECT_EQ(reg.FindTeam(2)->name, "队伍2");
  EXPECT_GT(Log::Count(LogLevel::Warning), 0);
}

// The clock: a 121 s match, a half-time pause, one extra-time offer.
class LevelManagerClock : public ::testing::Test {
 protected:
  // The world member is built before this body runs, and its constructor empties the bus, so the
  // listener is added here and not earlier. Each test then starts with the match running and the
  // player's leader alone.
  LevelManagerClock() : world(MatchWorld::Grid(3)) {
    GlobalEvent::Addlistener(GlobalEvents::GameComplete,
                             QorEvents::GlobalDelegate<>(this, std::function<void()>([this] { ++completes; })));
    world.level->InitSpawnNpcAmount = 0;  // the clock is under test, not the crowd
    world.engine.Tick(0.02f);
    GlobalEvent::Dispatcher(GlobalEvents::GameReady);
    // With the generator off, no batch of pedestrians joins during the long runs.
    world.level->autoGeneratorPersonAroundPlayer = false;
    // The clock is under test: rivals that might eat the player's leader (and so end the match
    // early, depending on where the engine's random source left the crowds) are taken away.
    std::vector<PlayerAgent*> rivals;
    // The rivals are gathered first and destroyed in a second loop, so the walk over leaderList
    // does not depend on what DestroyLeader does to the list.
    for (auto& ref : world.registry->leaderList)
      if (PlayerAgent* l = ref.get(); l && l->teamId() != 0) rivals.push_back(l);
    for (PlayerAgent* l : rivals) world.registry->DestroyLeader(l, l->teamId());
    world.engine.Tick(0.02f);
  }
  // The bus outlives the fixture: a listener left behind would count into the next test's fixture.
  ~LevelManagerClock() override { GlobalEvent::Dispose(); }

  // A window root with the extra-time offer (and the pause window, with a flow controller).
  void AddWindows(bool withOffer, bool withPause) {
    auto* root = GameObject::Create("UI");
    // Videos answered by the local stand-in, which always rewards.
    world.engine.services().Provide<QorNative::Ads::IADManager>(QorNative::Ads::BaseAdManager::Instance());
    if (withPause) {
      GameObject::Create("GameManager")->AddComponent<GameManager>()->useGameSave = false;
      auto* go = GameObject::Create("Pause", root->transform());
      // The object is switched off before its component is added, so the window starts closed. The
      // offer below is made the same way.
      go->SetActive(false);
      pause = go->AddComponent<UIGamePaused>();
    }
    if (withOffer) {
      auto* go = GameObject::Create("Offer", root->transform());
      go->SetActive(false);
      offer = go->AddComponent<UIPopExtraTime>();
    }
    // Comes last, when the windows already hang below the root.
    root->AddComponent<UIManager>();
  }
  // Also false when AddWindows made no offer window.
  bool OfferOpen() const { return offer && offer->gameObject()->activeSelf(); }

  MatchWorld world;
  UIGamePaused* pause = nullptr;
  UIPopExtraTime* offer = nullptr;
  // Counts GameComplete events. A test that replays the match in the same world has to reset it.
  int completes = 0;
};

TEST_F(LevelManagerClock, HalfTimeComesOnceAt61SecondsAndExtraTimeIsOfferedOnce) {
  AddWindows(true, true);
  // 60.75 s is 243 frames of 0.25 s and ends just short of half time. The next two frames cross 61
  // s.
  world.Run(60.75f);
  EXPECT_FALSE(world.level->isPaused);
  world.Run(0.5f);
  ASSERT_TRUE(world.level->isPaused);  // the pause window stopped the match
  // The pause falls on a frame's end, up to 0.25 s past the moment itself. The tolerance is one
  // frame plus a little rounding.
  EXPECT_NEAR(world.level->timer.ElapseTime(), 61.0f, 0.26f);
  pause->ResumeGame();
  world.Run(0.75f);
  EXPECT_FALSE(world.level->isPaused);

  // About 61.75 s have been played, so 60 s more carry the clock past 121 s. GameComplete has to
  // wait until the offer is answered.
  world.Run(60.0f);
  ASSERT_TRUE(OfferOpen());
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(world.level->isPaused);

  // The player watched the video (the local ad stand-in always rewards): 30 more seconds, no
  // second half time, no second offer.
  offer->OnButtonDown("video");
  EXPECT_TRUE(world.level->hasRebirth);
  EXPECT_FALSE(world.level->isPaused);
  // One second longer than the extra time, so the match must end within this run.
  world.Run(31.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(world.level->GameEnd);
  EXPECT_FALSE(world.level->GameReady);
  EXPECT_TRUE(world.registry->PauseAllMove);
}

TEST_F(LevelManagerClock, ADeclinedOfferEndsTheMatchOnceHoweverOftenItIsDeclined) {
  AddWindows(true, false);
  // There is no pause window to stop the match at half time, so a single run reaches the end of
  // the clock.
  world.Run(122.0f);
  ASSERT_TRUE(OfferOpen());
  offer->OnButtonDown("close");
  offer->OnButtonDown("close");
  world.Run(6.0f);  // the countdown runs out too
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(world.level->hasRebirth);
  EXPECT_TRUE(world.level->GameEnd);
}

TEST_F(LevelManagerClock, AnExtraTimeWindowThatCannotOpenCountsAsDeclined) {
  // Both passes share one world: the first has no window manager, the second has one whose root
  // holds no windows.
  for (bool withManager : {false, true}) {
    SCOPED_TRACE(withManager ? "a window manager without the offer" : "no window manager at all");
    if (withManager) AddWindows(false, false);
    LevelManager& level = *world.level;
    // The first pass has ended the match and used up the offer. The flags, the pause, the clock
    // and the counter are all put back before the second.
    level.hasRebirth = false;
    level.GameEnd = false;
    level.GameReady = true;
    level.ResumeGame();
    level.timer.StartTimer(121.0f);
    completes = 0;
    world.Run(122.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(level.hasRebirth);
    EXPECT_TRUE(level.GameEnd);
    EXPECT_FALSE(level.GameReady);
    EXPECT_TRUE(level.isPaused);
  }
}

TEST_F(LevelManagerClock, TheStartFreezeLastsOneRealSecondWhileTheClockRuns) {
  EXPECT_TRUE(world.registry->PauseAllMove);
  // Still frozen after 0.75 s and free after 1.25 s, so the freeze ends in between. The clock has
  // moved on meanwhile, which shows that only movement is held.
  world.Run(0.75f);
  EXPECT_TRUE(world.registry->PauseAllMove);
  EXPECT_GT(world.level->timer.ElapseTime(), 0.5f);
  world.Run(0.5f);
  EXPECT_FALSE(world.registry->PauseAllMove);
}

// The frame in which the clock pauses (half time) or ends the match still ticks the car and
// pedestrian timers: their periods must not lose that frame.
TEST_F(LevelManagerClock, TheFrameThatPausesOrEndsTheMatchStillTicksTheSpawnTimers) {
  struct Case {
    const char* what;
    float clockElapsed;  // just before the clock's moment
  };
  AddWindows(true, true);  // the pause window and the offer both pause the match
  for (const Case& c : {Case{"half time pauses", 60.99f}, Case{"the clock runs out", 120.99f}}) {
    SCOPED_TRACE(c.what);
    LevelManager& level = *world.level;
    // False for 60.99, so half time is still to come; true for 120.99, so only the end of the
    // clock can pause the match.
    level.hasHalfTimePause = c.clockElapsed > 61.0f;
    level.ResumeGame();
    level.timer.StartTimer(121.0f);
    // One frame of 0.02 s crosses the moment: 60.99 becomes 61.01, and 120.99 becomes 121.01.
    level.timer.SetElapseTime(c.clockElapsed);
    level.autoGeneratorPersonAroundPlayer = true;
    level.autoCarGeneratorTimer.StartTimer(15.0f);
    // Both periods are longer than the frame, so neither timer fires and each must show exactly
    // the 0.02 s just passed.
    level.autoGeneratorTimer.StartTimer(0.25f);
    world.engine.Tick(0.02f);
    EXPECT_TRUE(level.isPaused) << "the clock's moment came in this frame";
    EXPECT_FLOAT_EQ(level.autoCarGeneratorTimer.ElapseTime(), 0.02f);
    EXPECT_FLOAT_EQ(level.autoGeneratorTimer.ElapseTime(), 0.02f);
  }
}

TEST(LevelManagerCrowd, ABatchSpawnsOneAtTheCapAndNoneAboveIt) {
  MatchWorld world(MatchWorld::Grid(4));
  world.engine.Tick(0.02f);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  // The crowds are held still, so that only the generator changes the walking list.
  for (auto& ref : world.registry->leaderList)
    if (PlayerAgent* leader = ref.get()) {
      leader->isLockState = true;
      for (Transform* child : leader->childRoot->children())
        if (auto* follower = child->gameObject()->GetComponent<NpcAgent>()) follower->isLockState = true;
    }
  LevelManager& level = *world.level;
  auto walking = [&] { return static_cast<int>(world.registry->walkNpcList.size()); };

  // With the cap equal to the current count, a batch still adds one pedestrian before it stops, so
  // the crowd ends one above the cap.
  level.MaxSpawnNpcAmount = walking();
  int before = walking();
  world.Run(3.0f);  // the first batch comes 3 s after the start
  EXPECT_EQ(walking(), before + 1);

  level.MaxSpawnNpcAmount = walking() - 1;
  before = walking();
  world.Run(2.0f);
  EXPECT_EQ(walking(), before);

  level.MaxSpawnNpcAmount = 10000;
  world.Run(0.5f);
  EXPECT_GT(walking(), before);  // below the cap batches spawn again
}

TEST(LevelManagerCrowd, StartBiggerFollowersTopUpToTheUpgradeLevelAndNeverShrink) {
  MatchWorld world(MatchWorld::Grid(3));
  // Set after the world is built, since its constructor resets the save, and before the first tick
  // starts the level.
  GameSave::Data().levelStartBigger = 3;
  world.engine.Tick(0.02f);
  world.Run(0.75f);  // the start-bigger followers come 0.5 s after the scene starts
  PlayerAgent* leader = world.registry->playerLeader.get();
  ASSERT_NE(leader, nullptr);
  // The amount includes the leader: level 3 means the leader and two followers under childRoot.
  EXPECT_EQ(leader->amount, 3);
  EXPECT_EQ(leader->childRoot->childCount(), 2);
  EXPECT_EQ(world.registry->playerTeamData->childCount, 3);

  // The amount already matches the level, so asking again adds nobody.
  world.level->UpdatePlayerFirstChild();
  EXPECT_EQ(leader->amount, 3);

  GameSave::Data().levelStartBigger = 5;
  GlobalEvent::Dispatcher(GlobalEvents::OnUpgradeAbility);
  // One upgrade event adds one follower and does not fill the whole gap: from 3, with the level at
  // 5, the amount becomes 4.
  EXPECT_EQ(leader->amount, 4);

  GameSave::Data().levelStartBigger = 0;
  world.level->UpdatePlayerFirstChild();
  EXPECT_EQ(leader->amount, 4);
}

TEST(LevelManagerCrowd, LosingTheLeaderFailsTheMatchWithTheCatcher) {
  MatchWorld world(MatchWorld::Grid(4));
  int failedBy = -1;
  GlobalEvent::Addlistener(
      GlobalEvents::GameFailed,
      QorEvents::GlobalDelegate<int>(&failedBy, std::function<void(int)>([&](int id) { failedBy = id; })));
  world.engine.Tick(0.02f);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  PlayerAgent* player = world.registry->playerLeader.get();
  ASSERT_NE(player, nullptr);
  // The second argument is the catcher's team id, which GameFailed passes on to its listeners. The
  // player pointer is not used after this call.
  world.registry->DestroyLeader(player, 3);
  EXPECT_EQ(failedBy, 3);
  EXPECT_TRUE(world.level->GameEnd);
  EXPECT_FALSE(world.level->GameReady);
  EXPECT_TRUE(world.registry->playerTeamData->isDeath);
  EXPECT_EQ(world.registry->playerLeader.get(), nullptr);
}

}  // namespace
