/*
 * Tests the windows that end a match: the result with its ranking and payment, the defeat window,
 * and the offer of extra time for a video. Each window is built inactive, gets its label fields,
 * and is then activated, after which Init starts it and OnButtonDown plays the taps. Teams come
 * from an AgentManager that the test fills, and video answers from the scripted ads, whose answer
 * must be set before the tap. Payments are read from GameSave, which is shared by all windows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/services/AdManagerWrapper.h"
#include "game/ui/screens/CellResultRankLine.h"
#include "game/ui/screens/UIGameDieOut.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/ui/screens/UIPopExtraTime.h"
#include "tests/game/ui/UiWorld.h"
#include "tests/support/ScriptedAds.h"

using namespace engine;
using uitest::UiWorld;

namespace {

class EndWindowsTest : public ::testing::Test {
 protected:
  // The ads must be in the services before a window asks for a video. The registry belongs to the
  // scene object; the fixture only keeps a pointer to it.
  void SetUp() override {
    world.engine.services().Provide<QorNative::Ads::IADManager>(&ads);
    registry = GameObject::Create("Agents")->AddComponent<AgentManager>();
  }
  // The crowd size decides a team's place, so tests can add teams in any order. The registry and
  // the caller share the returned object.
  std::shared_ptr<TeamData> AddTeam(int id, int childCount, bool dead = false) {
    auto t = std::make_shared<TeamData>();
    t->teamId = id;
    t->name = "T" + std::to_string(id);
    t->childCount = childCount;
    t->isDeath = dead;
    t->teamColor = Color(0.9f, 0.3f, 0.2f, 1.0f);
    registry->AddTeam(t);
    return t;
  }
  Text* Label(const char* name, GameObject* parent) { return world.Ui(name, parent)->AddComponent<Text>(); }

  UiWorld world;
  ScriptedAds ads;
  AgentManager* registry = nullptr;
};

TEST_F(EndWindowsTest, CoinsFollowTheIncomeUpgradeWithABonusLineOnlyWhenThereIsABonus) {
  struct Case {
    int people, level, coins;
    const char* bonus;
  };
  // At level 10, 40 people earn 10 % more, 4 coins. At level 2, 25 people would earn half a coin,
  // which is paid as a whole one. With no people there is no bonus, so no text at any level.
  const Case cases[] = {
      {40, 0, 40, ""}, {40, 10, 44, "BONUS +10 %\n +4"}, {25, 2, 26, "BONUS +2 %\n +1"}, {0, 10, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(UIGameResult::Coins(c.people, c.level), c.coins) << c.people << " at level " << c.level;
    EXPECT_EQ(UIGameResult::BonusText(c.people, c.level), c.bonus);
  }
}

// A result window with `rows` ranking rows, fields set before it wakes.
struct ResultWindow {
  // Activated last, so that the cells and the window find their fields set when they wake. The
  // scene owns the objects; this struct holds plain pointers, with the cells in list order.
  ResultWindow(UiWorld& w, int rows) {
    window = w.Ui("Result");
    window->SetActive(false);
    GameObject* list = w.Ui("Teams", window);
    for (int i = 0; i < rows; ++i) {
      GameObject* row = w.Ui("Row", list);
      auto* cell = row->AddComponent<CellResultRankLine>();
      cell->mRankText = w.Ui("Place", row)->AddComponent<Text>();
      cell->mNameText = w.Ui("Name", row)->AddComponent<Text>();
      cell->mChildText = w.Ui("Crowd", row)->AddComponent<Text>();
      cell->mKillText = w.Ui("Kills", row)->AddComponent<Text>();
      cell->mRewardStarText = w.Ui("Exp", row)->AddComponent<Text>();
      cell->mIconCrown = w.Ui("Crown", row)->AddComponent<Image>();
      cell->mIconDeath = w.Ui("Death", row)->AddComponent<Image>();
      cell->mBgImage = w.Ui("Bg", row)->AddComponent<Image>();
      // A known sprite, so a test can recognise the row that was marked by comparing its
      // background with it.
      cell->selectFrame = Sprites::White();
      cells.push_back(cell);
    }
    result = window->AddComponent<UIGameResult>();
    result->mTeamList = list;
    result->mBonusRewardText = w.Ui("Bonus", window)->AddComponent<Text>();
    window->SetActive(true);
  }
  GameObject* window;
  UIGameResult* result;
  std::vector<CellResultRankLine*> cells;
};

TEST_F(EndWindowsTest, TheWinnersResultPaysTwentyAndAVideoDoublesIt) {
  // Added out of order on purpose: the list must sort them to 40, 12, 3 and then the crowds of 2.
  // The beaten team stays third on its 3 people, ahead of living teams that have fewer.
  AddTeam(1, 12);
  AddTeam(0, 40);
  AddTeam(2, 3, true);
  for (int id = 3; id < 10; ++id) AddTeam(id, 2);
  ResultWindow w(world, 10);
  w.result->Init();
  // A reference, so the checks after the button presses see later payments too. Init has already
  // paid by now, before any button is touched.
  const GameSave::SaveData& save = GameSave::Data();
  EXPECT_EQ(w.result->rewardExp, 20);
  EXPECT_EQ(save.expAdd, 20);
  EXPECT_EQ(save.gold, 40);
  EXPECT_EQ(save.level, 1);
  EXPECT_EQ(save.highScore, 40);
  EXPECT_FALSE(w.result->mBonusRewardText->gameObject()->activeSelf());
  EXPECT_EQ(w.cells[0]->mNameText->text, "T0");
  EXPECT_TRUE(w.cells[0]->mIconCrown->gameObject()->activeSelf());
  EXPECT_EQ(w.cells[0]->mBgImage->sprite, Sprites::White());
  EXPECT_FLOAT_EQ(w.cells[0]->mRankText->transform()->localScale().x, 1.8f);
  const char* places[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(w.cells[i]->mRankText->text, places[i]);
  EXPECT_TRUE(w.cells[2]->mIconDeath->gameObject()->activeSelf());
  EXPECT_EQ(w.cells[2]->mRewardStarText->text, "1");  // a beaten team's place is worth one

  // The video adds the 20 a second time, giving 40; another payment would make it 60.
  w.result->OnButtonDown("ad");
  EXPECT_EQ(save.expAdd, 40);  // experience doubled, coins not
  EXPECT_EQ(save.gold, 40);
  w.result->OnButtonDown("ad");  // the window is closing: no third payment
  EXPECT_EQ(ads.videos, 1);
  EXPECT_EQ(save.expAdd, 40);
}

TEST_F(EndWindowsTest, ARefusedVideoLeavesTheResultOpenAndSpareRowsLeaveTheList) {
  AddTeam(0, 10);
  AddTeam(1, 30);
  ResultWindow w(world, 4);
  ads.answer = ScriptedAds::Answer::Refused;
  w.result->Init();
  EXPECT_EQ(GameSave::Data().expAdd, 15);  // second place
  // Read without running a frame: the two spare rows have to leave the list during Init, not at
  // the next update.
  EXPECT_EQ(w.result->mTeamList->transform()->childCount(), 2);
  w.result->OnButtonDown("ad");
  // A refusal does not lock the button. The second tap reaches the ads again, while a watched
  // video closes the window and blocks further taps.
  w.result->OnButtonDown("ad");
  EXPECT_EQ(ads.videos, 2);
  EXPECT_EQ(GameSave::Data().expAdd, 15);
  EXPECT_TRUE(w.window->activeSelf());
}

TEST_F(EndWindowsTest, TheDefeatWindowNamesTheKillerOrThePoliceAndThePlayersPlace) {
  struct Case {
    int killer;
    const char* name;
  };
  // The player's own team is 0, so as a killer that id means no rival: it shows as Police even
  // though a team named T0 is registered.
  for (const Case& c : {Case{2, "T2"}, Case{0, "Police"}}) {
    UiWorld local;
    // Each case has a world of its own, and AddTeam writes through this pointer, so it must be
    // moved to the new registry before the teams are added.
    registry = GameObject::Create("Agents")->AddComponent<AgentManager>();
    AddTeam(1, 20);
    AddTeam(2, 8);
    AddTeam(3, 0, true);
    AddTeam(0, 0, true);
    GameObject* go = local.Ui("Defeat");
    go->SetActive(false);
    auto* defeat = go->AddComponent<UIGameDieOut>();
    defeat->mTeamName = Label("Name", go);
    defeat->mYouRank = Label("Rank", go);
    defeat->mRewardStarText = Label("Exp", go);
    go->SetActive(true);
    // The save outlives a case's world; without this reset the second case would start from the 2
    // points of the first.
    GameSave::Data().expAdd = 0;
    defeat->Init(c.killer);
    EXPECT_EQ(defeat->mYouRank->text, "3rd");  // two teams still in
    EXPECT_EQ(defeat->mTeamName->text, c.name);
    EXPECT_EQ(defeat->mRewardStarText->text, "x1");
    EXPECT_EQ(GameSave::Data().expAdd, 1);
    defeat->Init(42);  // nobody: the texts stay, the point is still paid
    EXPECT_EQ(defeat->mTeamName->text, c.name);
    EXPECT_EQ(GameSave::Data().expAdd, 2);
  }
}

// Holds an offer ready for Init, which starts the countdown. Its number label is set before the
// object becomes active.
struct Offer {
  Offer(UiWorld& w) {
    GameObject* go = w.Ui("Offer");
    go->SetActive(false);
    offer = go->AddComponent<UIPopExtraTime>();
    offer->mNumberText = w.Ui("Number", go)->AddComponent<Text>();
    go->SetActive(true);
  }
  UIPopExtraTime* offer;
};

TEST_F(EndWindowsTest, TheOfferCountsDownFromFiveAndEndsTheMatchOnceWhenNobodyTaps) {
  // The digit is not five minus the whole seconds: it is still 5 at 1.0 and still 1 at 5.0, and
  // reaches 0 only at 5.8. The arrays are read in pairs.
  const float at[] = {0.0f, 0.99f, 1.0f, 4.99f, 5.0f, 5.8f};
  const int digit[] = {5, 5, 5, 1, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(UIPopExtraTime::CountdownDigit(at[i]), digit[i]) << at[i];
  Offer o(world);
  int ends = 0;
  o.offer->Init([&] { ++ends; });
  world.Run(2.5f);
  EXPECT_EQ(o.offer->mNumberText->text, "3");
  // Brings the total to 6.0 seconds, past the 5.8 at which the digit is 0.
  world.Run(3.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(o.offer->mNumberText->gameObject()->activeSelf());
  // A late tap on a finished offer must not call the end callback again, or the match would end
  // twice.
  o.offer->OnButtonDown("close");
  world.Run(1.0f);
  EXPECT_EQ(ends, 1);
}

TEST_F(EndWindowsTest, AVideoStopsTheCountdownAtItsDigitAndAWatchedOneGivesThirtySeconds) {
  // Init pauses the level, so a LevelManager has to exist before the first offer starts.
  GameObject::Create("Level")->AddComponent<LevelManager>();
  LevelManager* level = LevelManager::Instance();
  Offer o(world);
  int ends = 0;
  // Keeps the video open for good, so the state between the tap and the answer can be examined.
  ads.answer = ScriptedAds::Answer::Never;
  o.offer->Init([&] { ++ends; });
  EXPECT_TRUE(level->isPaused);
  world.Run(1.6f);
  o.offer->OnButtonDown("video");
  o.offer->OnButtonDown("video");  // pressed again while it plays: still one video
  EXPECT_EQ(ads.videos, 1);
  // In all 7.6 seconds have passed, longer than a whole countdown. An offer that kept counting
  // would have ended the match by now.
  world.Run(6.0f);
  EXPECT_EQ(o.offer->mNumberText->text, "4");  // held while the video plays
  EXPECT_EQ(ends, 0);

  ads.answer = ScriptedAds::Answer::Watched;
  // The counter is shared by all four offers, so its expected values add up: 0, 0, 1 and 2. The
  // first offer is still waiting for its video and must stay silent.
  Offer second(world);
  second.offer->Init([&] { ++ends; });
  second.offer->OnButtonDown("video");
  // No frame has run since the tap, so the answer is handled within the button call: the level is
  // already running again with its new time.
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(level->hasRebirth);
  EXPECT_FALSE(level->isPaused);
  EXPECT_FLOAT_EQ(level->timer.duration, UIPopExtraTime::kExtraSeconds);

  ads.answer = ScriptedAds::Answer::Refused;
  Offer third(world);
  third.offer->Init([&] { ++ends; });
  third.offer->OnButtonDown("video");
  EXPECT_EQ(ends, 1);  // a failed video declines the offer

  ads.answer = ScriptedAds::Answer::Unready;
  Offer fourth(world);
  fourth.offer->Init([&] { ++ends; });
  fourth.offer->OnButtonDown("video");
  EXPECT_EQ(ends, 2);  // no video to show: declined at once, never waiting for an answer
}

}  // namespace
