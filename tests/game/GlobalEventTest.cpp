/*
 * Tests two event systems: GlobalEvent, a static registry that keeps an ordered list of delegates
 * per name, and MessageCenter, a singleton whose handlers can receive an EventData with loosely
 * typed slots. Hud objects serve as GlobalEvent listeners and append to the shared vector calls,
 * so a test can compare both who ran and in what order. Handlers outlive a single call in both
 * systems, so the fixture disposes of the registry around each test, and the MessageCenter test
 * that registers handlers ends with ClearAll().
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/MessageCenter.h"

using namespace QorEvents;

namespace {

std::vector<std::string> calls;

// The three methods differ in signature: no payload, an int and a string. The tests use this to
// match or mismatch a listener and what is dispatched.
struct Hud {
  std::string name;
  void OnGameReady() { calls.push_back(name); }
  void OnFailed(int team) { calls.push_back(name + ":" + std::to_string(team)); }
  void OnText(const std::string& s) { calls.push_back(name + ":" + s); }
};

class GlobalEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalEvent::Dispose();
    calls.clear();
  }
  // The registered delegates point at a and b, which go away with the fixture, so the registry is
  // emptied before they do.
  void TearDown() override { GlobalEvent::Dispose(); }
  Hud a{"A"}, b{"B"};
};

// Covers both forms, with and without a payload. An event without listeners is normal and leaves
// no log line, unlike in MessageCenter.
TEST_F(GlobalEventTest, DispatchingANameNobodyHearsDoesNothing) {
  engine::Log::ResetForTests();
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, 3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error) + engine::Log::Count(engine::LogLevel::Warning), 0);
}

TEST_F(GlobalEventTest, ListenersRunInOrderWithThePayload) {
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, &a, &Hud::OnFailed);
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, &b, &Hud::OnFailed);
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"A:4", "B:4"}));
  // Names are exact and case-sensitive.
  GlobalEvent::Dispatcher("Game-Failed", 4);
  EXPECT_EQ(calls.size(), 2u);
}

// Object and method together identify a listener. When it is the only entry, a second registration
// is dropped, so one removal is enough to empty the list.
TEST_F(GlobalEventTest, ASoleListenerRegisteredTwiceStaysOnce) {
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  EXPECT_EQ(GlobalEvent::ListenerCount(GlobalEvents::GameReady), 1u);
  GlobalEvent::Removelistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  EXPECT_EQ(GlobalEvent::ListenerCount(GlobalEvents::GameReady), 0u);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GlobalEventTest, RepeatsInALongerListAreKeptAndRemovalTakesTheLast) {
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &b, &Hud::OnGameReady);
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));
  calls.clear();
  // Taking the last match leaves A, B; taking the first would leave B, A.
  GlobalEvent::Removelistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  // A listener never registered, or an unknown name, is ignored.
  Hud c{"C"};
  GlobalEvent::Removelistener(GlobalEvents::GameReady, &c, &Hud::OnGameReady);
  GlobalEvent::Removelistener("nobody", &c, &Hud::OnGameReady);
  EXPECT_EQ(GlobalEvent::ListenerCount(GlobalEvents::GameReady), 2u);
}

// Both entries share a method and differ only in the object, so removing b's must leave a's in
// place.
TEST_F(GlobalEventTest, SameMethodOnAnotherObjectIsAnotherListener) {
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &b, &Hud::OnGameReady);
  GlobalEvent::Removelistener(GlobalEvents::GameReady, &b, &Hud::OnGameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

// A dispatch works through the list as it stood when it began. Listeners can therefore add or
// remove others while running, and the effect is seen from the next dispatch.
TEST_F(GlobalEventTest, ChangesDuringADispatchCountFromTheNextOne) {
  // Changes the registry from inside its own callback: it takes the victim out and puts the late
  // listener in.
  struct Remover {
    Hud* victim;
    Hud* late;
    void OnGameReady() {
      calls.push_back("R");
      GlobalEvent::Removelistener(GlobalEvents::GameReady, victim, &Hud::OnGameReady);
      GlobalEvent::Addlistener(GlobalEvents::GameReady, late, &Hud::OnGameReady);
    }
  };
  Hud late{"L"};
  Remover r{&b, &late};
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &r, &Remover::OnGameReady);
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &b, &Hud::OnGameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_EQ(calls, (std::vector<std::string>{"R", "B"}));  // B was removed but this dispatch still had it
  calls.clear();
  // Taken out before the second dispatch, or it would run again and change the list once more.
  // With r and b gone, only the late listener is left.
  GlobalEvent::Removelistener(GlobalEvents::GameReady, &r, &Remover::OnGameReady);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
  EXPECT_EQ(calls, (std::vector<std::string>{"L"}));
}

TEST_F(GlobalEventTest, AFailingListenerStopsTheDispatch) {
  // Registered first, so the exception leaves the dispatch before a gets its turn and reaches the
  // caller.
  GlobalEvent::Addlistener(GlobalEvents::GameReady, GlobalDelegate<>(nullptr, [] { throw std::runtime_error("x"); }));
  GlobalEvent::Addlistener(GlobalEvents::GameReady, &a, &Hud::OnGameReady);
  EXPECT_THROW(GlobalEvent::Dispatcher(GlobalEvents::GameReady), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GlobalEventTest, APayloadOfTheWrongTypeIsRefusedNotMisread) {
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, &a, &Hud::OnFailed);
  engine::Log::ResetForTests();
  // The listener takes an int, so a string payload is not delivered and logs the first error.
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, std::string("3"));
  // The name already has a listener that takes an int. One with a string parameter is turned away
  // with the second error, and the count stays at 1.
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, &a, &Hud::OnText);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
  EXPECT_EQ(GlobalEvent::ListenerCount(GlobalEvents::GameFailed), 1u);
  // Reference and value parameters of one type are one signature.
  GlobalEvent::Addlistener("tag", &b, &Hud::OnText);
  GlobalEvent::Dispatcher("tag", std::string("hi"));
  EXPECT_EQ(calls, (std::vector<std::string>{"B:hi"}));
}

TEST(GlobalEventsTest, CatalogueNames) {
  // The strings are spelled out because they follow no single pattern and cannot be worked out
  // from the constants: OnUpdateCollectState is "UpdateBuildingState" and OnUpgradeAbility is
  // "on-ability-upgrade".
  const std::pair<std::string, std::string> names[] = {
      {GlobalEvents::GameReady, "game-ready"},
      {GlobalEvents::GameComplete, "game-complete"},
      {GlobalEvents::GameFailed, "game-failed"},
      {GlobalEvents::OnRefreshPlayerTeamData, "OnRefreshPlayerTeamData"},
      {GlobalEvents::OnLeaderJoin, "on-leader-join"},
      {GlobalEvents::OnLeaderQuit, "on-leader-quit"},
      {GlobalEvents::OnUpgradeAbility, "on-ability-upgrade"},
      {GlobalEvents::OnPlayerGetFollower, "on-player-get-follower"},
      {GlobalEvents::OnSelectPlayerSkin, "OnSelectPlayerSkin"},
      {GlobalEvents::OnChangePreviewState, "OnChangePreviewState"},
      {GlobalEvents::OnUpdateBuildingHPBar, "On-Update-Building-HPBar"},
      {GlobalEvents::OnPlayerKillOtherTeam, "On-Player-Kill-Other-Team"},
      {GlobalEvents::OnPlayerDemolishCar, "On-Player-Demolish-Car"},
      {GlobalEvents::OnDemolishBuilding, "On-Demolish-Building"},
      {GlobalEvents::OnPlayerRankBarUpdateFinished, "OnPlayerRankBarUpdateFinished"},
      {GlobalEvents::OnUpdateCollectState, "UpdateBuildingState"},
      {GlobalEvents::OnPlayerKillFollower, "OnPlayerKillFollower"},
      {GlobalEvents::OnPlayerWeedOut, "OnPlayerWeedOut"},
      {GlobalEvents::OnGameShowSafeArea, "OnGameShowSafeArea"},
      {GlobalEvents::OnGameShowDangerArea, "OnGameShowDangerArea"},
      {GlobalEvents::OnGameEndDangerArea, "OnGameEndDangerArea"},
  };
  for (auto& [constant, expected] : names) EXPECT_EQ(constant, expected);
}

TEST(MessageCenterTest, OnEmitOffAndUnknownNames) {
  auto& mc = MessageCenter::Instance();
  mc.Init();
  int plain = 0;
  std::vector<std::string> seen;
  int key = 0;
  // Kept in a variable because Off() is later given the same delegate as On(). The variable key
  // only lends its address.
  GlobalDelegate<> tick(&key, [&] { ++plain; });
  mc.On("tick", tick);
  mc.On("data", GlobalDelegate<EventData>(nullptr, [&](EventData d) {
          seen.push_back(d.CorventToString(0) + "|" + std::to_string(d.CorventToInt(1)) + "|" +
                         std::to_string(d.CorventToBool(2)) + "|" + d.CorventToString(9));
        }));
  mc.Emit("tick");
  EventData d;
  // Slot 0 is text, slot 1 is text that converts to the integer 12, and slot 2 is an int that
  // reads as true. The handler joins them into "go|12|1|go".
  d.SetData(std::string("go"), std::string("12"), 1);
  mc.Emit("data", d);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"go|12|1|go"}));  // id 9 reads slot 0

  mc.Off("tick", tick);
  mc.Emit("tick");
  EXPECT_EQ(plain, 1);

  engine::Log::ResetForTests();
  mc.Emit("missing");
  mc.Off("missing", tick);
  // One warning from Emit() and one from Off(), each for the unknown name.
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 2);
  // Removal by name needs no delegate, which suits the handler above that was created in place and
  // kept nowhere.
  mc.Remove("data");
  mc.Emit("data", d);
  EXPECT_EQ(seen.size(), 1u);
  // The instance is shared, and the handlers hold references to locals of this test.
  mc.ClearAll();
}

TEST(MessageCenterTest, SlotConversionsNeverMisreadOrOverflow) {
  EventData d;
  // One slot per kind of trouble: a fraction, text without a number, a value too large for an int,
  // a word in capitals and an empty slot. Text that is no number and 1e20 both convert to 0, so
  // the large value is not clamped, and the empty slot reads as "" and false.
  d.SetData(2.5f, std::string("abc"), 1e20, std::string("TRUE"), {});
  EXPECT_EQ(d.CorventToInt(0), 2);  // halves to even
  EXPECT_FLOAT_EQ(d.CorventToFloat(0), 2.5f);
  EXPECT_EQ(d.CorventToInt(1), 0);
  EXPECT_EQ(d.CorventToInt(2), 0);
  EXPECT_TRUE(d.CorventToBool(3));
  EXPECT_EQ(d.CorventToString(4), "");
  EXPECT_FALSE(d.CorventToBool(4));
}

}  // namespace
