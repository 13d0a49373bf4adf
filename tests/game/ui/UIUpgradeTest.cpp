/*
 * Checks the home screen's strip of three upgrade buttons, from labels and prices to purchases,
 * video rewards, tab sizes and the planner that buys on its own. The fixture supplies scripted ads
 * and recorded analytics, then builds the strip from its layout after a test has filled in the
 * save record. Taps go through OnButtonDown or Press, and the results are read from the record,
 * the labels, the last sound and a count of upgrade events. Labels roll to their values, so they
 * are read after a run of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/autoplay/MetaPlanner.h"
#include "game/core/ConfigManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/IAnalytics.h"
#include "game/ui/home/UIUpgradeButton.h"
#include "game/ui/home/UIUpgradeTab.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIRollNumber.h"
#include "game/ui/kit/UITabGroup.h"
#include "game/ui/kit/UITwoStateSwitch.h"
#include "tests/game/ui/UiWorld.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/ScriptedAds.h"

using namespace engine;
using QorEvents::GlobalDelegate;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::I18n::I18N;
using QorUtils::I18n::LanguageCode;
using uitest::UiWorld;

namespace {

// The values are also positions: they index the buttons list and match each button's curIndex, so
// they must follow the order of the children in the layout.
enum Upgrade { Income = 0, Attack = 1, Followers = 2 };

// The home screen's strip from its layout, under a UI root with a window manager, as the home
// screen nests it.
class UpgradeStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services are in place before a strip exists, so a button finds the scripted ads and not
    // a real ad service.
    world.engine.services().Provide<QorNative::Ads::IADManager>(&ads);
    world.engine.services().Provide<QorNative::Analytics::IAnalytics>(&analytics);
    GlobalEvent::Addlistener(GlobalEvents::OnUpgradeAbility, GlobalDelegate<>(this, [this] { ++upgradeEvents; }));
  }

  // The strip made after the record is set, as a scene load makes it.
  void MakeStrip(bool settle = true) {
    root = world.Ui("UIRoot");
    root->AddComponent<UIManager>();
    const GameObject* tpl = Resources::LoadPrefab("ui/UIUpgradeTab");
    // An ASSERT here ends just this function, not the test that called it.
    ASSERT_NE(tpl, nullptr);
    GameObject* go = InstantiateObject(tpl, root->transform());
    strip = go->GetComponent<UIUpgradeTab>();
    group = go->GetComponent<UITabGroup>();
    // The buttons are appended in child order. A test that builds a second strip has to clear the
    // list first, or the size check below sees six.
    for (Transform* child : go->transform()->children())
      buttons.push_back(child->gameObject()->GetComponent<UIUpgradeButton>());
    ASSERT_EQ(buttons.size(), 3u);
    if (settle) world.Run(3.0f);  // every rolling number has arrived
  }

  // What the expanded tab shows (its labels wake when it first opens).
  std::string Value(Upgrade u) { return buttons[u]->propertyPower->GetComponent<Text>()->text; }
  std::string Cost(Upgrade u) { return buttons[u]->costPeople->GetComponent<Text>()->text; }
  // Selecting wakes the labels of the expanded tab, and the run lets their numbers roll to the end
  // before Value or Cost reads them.
  void Open(Upgrade u) {
    group->Select(u);
    world.Run(3.0f);
  }
  std::string Level(Upgrade u) { return buttons[u]->textLevelNumber->text; }
  // Index 0 of the switch is the buy button and index 1 the video button.
  bool ShowsVideo(Upgrade u) { return buttons[u]->buttonTypeIndex->index() == 1; }
  // True when each tip of the button is on; false means that at least one is off.
  bool ShowsTips(Upgrade u) {
    bool all = true;
    for (const auto& tip : buttons[u]->canUpgradeTips) all = all && tip->activeSelf();
    return all;
  }
  // The name of the last sound asked for since the previous call.
  std::string Sound() {
    // Taken by reference so that clearing it reaches the audio manager. A bare call before an
    // action drops older sounds, and an empty name afterwards means that nothing was played.
    auto& clip = AudioManager::Instance()->audioClip;
    std::string name = clip ? clip->name() : "";
    clip = nullptr;
    return name;
  }

  UiWorld world;
  ScriptedAds ads;
  RecordingAnalytics analytics;
  int upgradeEvents = 0;
  GameObject* root = nullptr;
  UIUpgradeTab* strip = nullptr;
  UITabGroup* group = nullptr;
  std::vector<UIUpgradeButton*> buttons;
};

TEST_F(UpgradeStripTest, EachButtonShowsItsLevelValuePriceAndBuyOrVideo) {
  struct Case {
    Upgrade upgrade;
    int level, gold;
    const char *lv, *value;
    int cost;
    bool video, tips;
  };
  // The price is 150 + 100 * level, so level 3 costs 450 and level 9999 costs 1000050. Income and
  // attack show 100% plus one point a level, and the label shows the level plus one. The video is
  // offered from level 1 on when the coins fall short; the tips need coins at least equal to the
  // price, as in the row with 450 of 450.
  const Case cases[] = {
      {Attack, 0, 0, "Lv.1", "100.0%", 150, false, false},
      {Income, 0, 100, "Lv.1", "100.0%", 150, false, false},  // level 0 always offers the buy button
      {Income, 3, 100, "Lv.4", "103.0%", 450, true, false},
      {Followers, 3, 450, "Lv.4", "+2", 450, false, true},
      {Followers, 0, -50, "Lv.1", "+0", 150, false, false},  // a record with debts
      {Attack, 9999, 0, "Lv.10000", "10099.0%", 1000050, true, false},
      {Followers, 9999, 2000000, "Lv.10000", "+500", 1000050, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "upgrade " << c.upgrade << " level " << c.level << " gold " << c.gold);
    GameSave::SaveData& save = GameSave::Data();
    // The reference stays bound to the global record, so this resets it in place before the case
    // fills in its coins and level.
    save = GameSave::SaveData();
    save.gold = c.gold;
    (c.upgrade == Income   ? save.levelIncomeAddition
     : c.upgrade == Attack ? save.levelBuildingDamage
                           : save.levelStartBigger) = c.level;
    buttons.clear();
    MakeStrip();
    Open(c.upgrade);
    EXPECT_EQ(Level(c.upgrade), c.lv);
    EXPECT_EQ(Value(c.upgrade), c.value);
    EXPECT_EQ(buttons[c.upgrade]->upgradeCost, c.cost);
    if (!c.video) {
      EXPECT_EQ(Cost(c.upgrade), std::to_string(c.cost));  // the price shows on the buy button
    }
    EXPECT_EQ(ShowsVideo(c.upgrade), c.video);
    EXPECT_EQ(ShowsTips(c.upgrade), c.tips);
    // The short run lets the old strip go before the next case builds its own.
    Object::Destroy(root);
    world.Run(0.05f);
  }
}

TEST_F(UpgradeStripTest, EveryButtonNamesItsUpgradeAndShowsItsOwnIcon) {
  MakeStrip();
  const char* names[] = {"Extra Income", "Attack Power", "Current Followers"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->curIndex, i);
    EXPECT_EQ(buttons[i]->textProperty->text, names[i]);
    EXPECT_EQ(buttons[i]->textPropertyBig->text, names[i]);
    // The icon frames are stored in the opposite order to the buttons: frame 2 for income, 1 for
    // attack, 0 for followers.
    std::vector<UIFrameIndex*> icons = buttons[i]->gameObject()->GetComponentsInChildren<UIFrameIndex>(true);
    ASSERT_EQ(icons.size(), 2u);  // collapsed and expanded, the hidden one too
    for (UIFrameIndex* icon : icons) EXPECT_EQ(icon->index(), 2 - i);
  }
}

TEST_F(UpgradeStripTest, InChineseTheNamesComeFromTheWordTableInBold) {
  GameObject::Create("Table")->AddComponent<I18N>();
  I18N* table = I18N::Instance();  // read on first use, which also picks the start language
  ASSERT_NE(table, nullptr);
  // Set after the first use of the table, since that use picks a language itself and would replace
  // this choice.
  table->setLanguage(LanguageCode::ZH);
  MakeStrip();
  EXPECT_EQ(buttons[Attack]->textProperty->text, "攻击力");
  EXPECT_EQ(buttons[Attack]->textPropertyBig->fontStyle, FontStyle::Bold);
  Object::Destroy(root);
  // The strip is built anew after the switch, so its names are looked up in the new language. The
  // table's "Attack power" differs in its capital from the built-in "Attack Power", which shows
  // that the word came from the table.
  table->setLanguage(LanguageCode::EN);
  buttons.clear();
  MakeStrip();
  EXPECT_EQ(buttons[Attack]->textProperty->text, "Attack power");
  EXPECT_EQ(buttons[Attack]->textPropertyBig->fontStyle, FontStyle::Normal);
  Prefs::DeleteAll();  // the language choice stays out of the other tests
}

TEST_F(UpgradeStripTest, BuyingSpendsTheCoinsSavesTheLevelAndEveryButtonFollowsTheCoinsLeft) {
  // Clears the stored text, so the level found in it below was written by this purchase.
  Prefs::DeleteAll();
  GameSave::Data().gold = 400;
  MakeStrip();
  // With 400 coins each of the three first levels, at 150, can be paid.
  EXPECT_TRUE(ShowsTips(Income) && ShowsTips(Attack) && ShowsTips(Followers));

  Open(Attack);
  Sound();
  buttons[Attack]->OnButtonDown("buy");
  EXPECT_EQ(Sound(), "btn_buy");
  EXPECT_EQ(GameSave::Data().gold, 250);
  EXPECT_EQ(GameSave::Data().levelBuildingDamage, 1);
  EXPECT_EQ(upgradeEvents, 1);
  // Looks in the stored text and not in the record in memory, which proves that the purchase was
  // saved at once.
  EXPECT_NE(Prefs::GetString(GameSave::SaveKey()).find("\"levelBuildingDamage\":1"), std::string::npos);
  world.Run(3.0f);
  EXPECT_EQ(Level(Attack), "Lv.2");
  EXPECT_EQ(Value(Attack), "101.0%");
  // The second level costs 150 + 100 = 250, exactly the coins that are left.
  EXPECT_EQ(Cost(Attack), "250");

  buttons[Attack]->OnButtonDown("buy");  // 250 of 250: nothing left for anyone
  EXPECT_EQ(GameSave::Data().gold, 0);
  EXPECT_FALSE(ShowsTips(Income) || ShowsTips(Attack) || ShowsTips(Followers));
  // Attack is at level 2 without coins and turns to the video, while the other two are at level 0
  // and keep the buy button.
  EXPECT_TRUE(ShowsVideo(Attack));
  EXPECT_FALSE(ShowsVideo(Income));  // still at level 0
  EXPECT_FALSE(ShowsVideo(Followers));
}

TEST_F(UpgradeStripTest, BuyingWithoutTheCoinsChangesNothing) {
  GameSave::Data().gold = 100;
  MakeStrip();
  // At level 0 the buy button stays even though 100 coins are less than 150, so this refusal can
  // be reached by a player.
  ASSERT_FALSE(ShowsVideo(Income));
  Sound();
  buttons[Income]->OnButtonDown("buy");
  EXPECT_EQ(Sound(), "btn_error");
  EXPECT_EQ(GameSave::Data().gold, 100);
  EXPECT_EQ(GameSave::Data().levelIncomeAddition, 0);
  EXPECT_EQ(upgradeEvents, 0);
}

// The 100 coins are below the price of 450 at level 3, so the video is offered, and they must be
// untouched whatever the answer is.
TEST_F(UpgradeStripTest, AVideoUpgradesForFreeOnlyWhenWatchedToTheEnd) {
  struct Case {
    ScriptedAds::Answer answer;
    int level;
  };
  const Case cases[] = {
      {ScriptedAds::Answer::Watched, 4}, {ScriptedAds::Answer::Refused, 3}, {ScriptedAds::Answer::Unready, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    GameSave::Data() = GameSave::SaveData();
    GameSave::Data().gold = 100;
    GameSave::Data().levelStartBigger = 3;
    // The counters belong to the fixture and outlive a case, so they are set back along with the
    // record.
    upgradeEvents = 0;
    analytics.reports.clear();
    buttons.clear();
    MakeStrip();
    ASSERT_TRUE(ShowsVideo(Followers));
    ads.answer = c.answer;
    buttons[Followers]->OnButtonDown("video");
    EXPECT_EQ(GameSave::Data().levelStartBigger, c.level);
    EXPECT_EQ(GameSave::Data().gold, 100);
    EXPECT_EQ(upgradeEvents, c.level - 3);
    // One report goes out in each case, with or without the upgrade.
    EXPECT_EQ(analytics.Count("levelup"), 1);
    Object::Destroy(root);
    world.Run(0.05f);
  }
}

TEST_F(UpgradeStripTest, ASecondTapWhileTheVideoPlaysBuysNoSecondLevel) {
  GameSave::Data().levelStartBigger = 3;
  MakeStrip();
  // This answer leaves the video open and keeps its callback in pending, so the second tap falls
  // while it plays.
  ads.answer = ScriptedAds::Answer::Never;
  buttons[Followers]->OnButtonDown("video");
  buttons[Followers]->OnButtonDown("video");
  EXPECT_EQ(ads.videos, 1);
  ASSERT_TRUE(ads.pending);
  // Ends the video as watched; one callback gives one level, 3 to 4.
  ads.pending(true);
  EXPECT_EQ(GameSave::Data().levelStartBigger, 4);
}

// Sizes change over several frames, with isUpdateLayout set meanwhile, but the expanded and
// collapsed faces switch at once. That is why the faces are checked right after the tap and the
// sizes after 0.35 seconds.
TEST_F(UpgradeStripTest, TheSelectedTabGrowsWhileTheOthersShrinkAndATapOnItClosesIt) {
  MakeStrip();
  auto size = [&](Upgrade u) { return buttons[u]->GetComponent<RectTransform>()->sizeDelta; };
  auto expanded = [&](Upgrade u) { return buttons[u]->GetComponent<UITwoStateSwitch>()->index() == 1; };
  const Vector2 small = strip->originSize;
  Sound();
  buttons[Attack]->GetComponent<Button>()->Press();
  EXPECT_EQ(Sound(), "swap");
  EXPECT_TRUE(strip->isUpdateLayout);
  EXPECT_TRUE(expanded(Attack));
  EXPECT_FALSE(expanded(Income) || expanded(Followers));
  world.Run(0.35f);
  EXPECT_FALSE(strip->isUpdateLayout);
  EXPECT_EQ(size(Attack), strip->maxSize);
  EXPECT_EQ(size(Income), small);

  buttons[Followers]->GetComponent<Button>()->Press();
  world.Run(0.35f);
  EXPECT_EQ(size(Followers), strip->maxSize);
  EXPECT_EQ(size(Attack), small);

  // A tap on the open tab selects nothing, which the group stores as -1, and the tab goes back to
  // its small size.
  buttons[Followers]->GetComponent<Button>()->Press();
  world.Run(0.35f);
  EXPECT_EQ(group->selectedIndex, -1);
  EXPECT_EQ(size(Followers), small);
  EXPECT_FALSE(expanded(Followers));
}

TEST_F(UpgradeStripTest, ThePlannerBuysTheCheapestUntilTheCoinsRunShortThenWearsTheNewestSkin) {
  GameSave::SaveData& save = GameSave::Data();
  save.gold = 700;
  // Level 9 means that slots 0 to 8 are owned, so the newest skin is 8.
  save.skinRewardLevel = 9;
  int skinHeard = -1;
  GlobalEvent::Addlistener(GlobalEvents::OnSelectPlayerSkin,
                           GlobalDelegate<int>(&skinHeard, [&skinHeard](int level) { skinHeard = level; }));
  auto* planner = GameObject::Create("Bot")->AddComponent<MetaPlanner>();
  MakeStrip(false);
  planner->Plan();  // made this frame, the buttons know no prices yet: a price of 0 must not be bought
  EXPECT_EQ(save.gold, 700);
  EXPECT_TRUE(planner->Pending());
  // The plan stays pending until the buttons know their prices, and is then carried out within
  // these frames: 3 * 150 + 250 = 700.
  world.Run(0.1f);
  EXPECT_FALSE(planner->Pending());
  // 150 each for the three first levels (the first of equal prices first), then 250 for income.
  EXPECT_EQ(save.levelIncomeAddition, 2);
  EXPECT_EQ(save.levelBuildingDamage, 1);
  EXPECT_EQ(save.levelStartBigger, 1);
  EXPECT_EQ(save.gold, 0);
  EXPECT_EQ(upgradeEvents, 4);
  EXPECT_EQ(save.userSkinIndex, 8);
  EXPECT_EQ(skinHeard, 8);

  save.gold = 1000;  // the same home screen: its choices are made
  world.Run(0.1f);
  EXPECT_EQ(save.gold, 1000);
}

TEST_F(UpgradeStripTest, ThePlannerBuysNothingItCannotPayFor) {
  // One coin less than the cheapest price of 150.
  GameSave::Data().gold = 149;
  MakeStrip();
  auto* planner = GameObject::Create("Bot")->AddComponent<MetaPlanner>();
  // Nobody calls Plan here: the planner works on its own frames. Without a purchase it still
  // finishes and puts on the newest owned skin, slot 6 of a new record.
  world.Run(0.1f);
  EXPECT_FALSE(planner->Pending());
  EXPECT_EQ(GameSave::Data().gold, 149);
  EXPECT_EQ(upgradeEvents, 0);
  EXPECT_EQ(GameSave::Data().userSkinIndex, ConfigManager::StartSkinLevel - 1);
}

}  // namespace
