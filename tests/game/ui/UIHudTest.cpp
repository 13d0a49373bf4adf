/*
 * Builds small pieces of the in-game HUD from bare objects and checks the clock, tips, pop-up
 * texts, ranking rows and building health bars. Panels are created switched off, given their
 * children and fields, and switched on last, so that the components find everything in place when
 * they wake. Tests then call a component directly or send a global event, let time pass with
 * world.Run and look at the result. Where teams or the camera matter, a Match is made before the
 * panel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/core/AgentManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/hud/CellRankLineData.h"
#include "game/ui/hud/UIBuildingsHP.h"
#include "game/ui/hud/UIGameMain.h"
#include "game/ui/hud/UIGameTips.h"
#include "game/ui/hud/UIPlayerRankList.h"
#include "game/ui/hud/UIPopTextArea.h"
#include "game/ui/kit/UIAmountLerpBar.h"
#include "game/ui/kit/UIGroupFade.h"
#include "game/ui/kit/UIWorldPositionBind.h"
#include "game/world/IDamageable.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using uitest::UiWorld;

namespace {

std::shared_ptr<TeamData> Team(int id, int childCount, int kills = 0, Color color = Color(0.2f, 0.6f, 1, 1)) {
  auto t = std::make_shared<TeamData>();
  t->teamId = id;
  t->name = "T" + std::to_string(id);
  t->childCount = childCount;
  t->killCount = kills;
  t->teamColor = color;
  return t;
}

TEST(UIGameMainTest, ClockTextAndColourAtItsBoundaries) {
  struct Case {
    float left;
    const char* text;
    bool red;
  };
  // 121 s is held at two minutes, and a clock below zero shows as 00:00. Red starts at exactly 5.0
  // s: 5.01 has the same text and is not yet red.
  const Case cases[] = {{121.0f, "02:00", false}, {65.4f, "01:05", false}, {5.01f, "00:05", false},
                        {5.0f, "00:05", true},    {0.0f, "00:00", true},   {-3.0f, "00:00", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(UIGameMain::ClockText(c.left), c.text) << c.left;
    EXPECT_EQ(UIGameMain::ClockIsRed(c.left), c.red) << c.left;
  }
}

// The tips panel with every child it looks up, each banner with its labels.
struct Tips {
  explicit Tips(UiWorld& w) {
    panel = w.Ui("Tips");
    panel->SetActive(false);
    for (const char* name : {"GameTimeLeft", "HalfTimeLeft", "ReadyTime", "30SRemaining", "FingerTips",
                             "BuildingOccupied", "KillSomeOne", "CarOccupied", "WeedOutSomeOne", "MoveToSafe"}) {
      GameObject* tip = w.Ui(name, panel);
      tip->AddComponent<Text>();
      if (std::string(name) == "KillSomeOne") w.Ui("TextName", tip)->AddComponent<Text>();
      if (std::string(name) != "FingerTips") tip->SetActive(false);
    }
    tips = panel->AddComponent<UIGameTips>();
    panel->SetActive(true);
    w.Run(0.02f);  // Start
  }
  GameObject* Child(const char* name) const { return panel->transform()->Find(name)->gameObject(); }
  std::string TextOf(const char* name) const { return Child(name)->GetComponent<Text>()->text; }
  GameObject* panel;
  UIGameTips* tips;
};

TEST(UIGameTipsTest, TheCountdownsFollowTheClockAndFireOnce) {
  UiWorld world;
  Tips t(world);
  EXPECT_FALSE(t.Child("ReadyTime")->activeSelf());
  // Tick is handed the remaining time, so the test picks each moment itself; world.Run only moves
  // the banners' own timing. The halftime count opens at 64.0, not at 64.5, reads 2 at 62.5 and 0
  // at 60.98, where its end is recorded as well.
  t.tips->Tick(64.5f, false);
  EXPECT_FALSE(t.Child("HalfTimeLeft")->activeSelf());
  t.tips->Tick(64.0f, false);
  EXPECT_TRUE(t.Child("HalfTimeLeft")->activeSelf());
  EXPECT_EQ(t.TextOf("HalfTimeLeft"), "Halftime in : 3");
  t.tips->Tick(62.5f, false);
  EXPECT_EQ(t.TextOf("HalfTimeLeft"), "Halftime in : 2");
  t.tips->Tick(60.98f, false);
  EXPECT_EQ(t.TextOf("HalfTimeLeft"), "Halftime in : 0");
  EXPECT_TRUE(t.tips->Fired("timer63end"));
  world.Run(0.6f);
  EXPECT_FALSE(t.Child("HalfTimeLeft")->activeSelf());

  t.tips->Tick(31.0f, false);
  EXPECT_TRUE(t.Child("30SRemaining")->activeSelf());
  t.tips->Tick(6.0f, false);
  EXPECT_TRUE(t.Child("GameTimeLeft")->activeSelf());
  EXPECT_EQ(t.TextOf("GameTimeLeft"), "6");
  // The number is the whole seconds left, rounded down: 6.0 gives 6, 5.99 gives 5 and 0.9 gives 0.
  t.tips->Tick(5.99f, false);
  EXPECT_EQ(t.TextOf("GameTimeLeft"), "5");
  t.tips->Tick(0.9f, false);
  EXPECT_EQ(t.TextOf("GameTimeLeft"), "0");
  world.Run(0.6f);
  EXPECT_FALSE(t.Child("GameTimeLeft")->activeSelf());

  // Extra time raises the clock again: nothing fires twice.
  const size_t fired = t.tips->_trigger.size();
  // The clock goes from 0.9 up to 30 and then to 5, under the marks of 31 and 6 passed before.
  // Without the memory in _trigger these calls could open their banners again.
  t.tips->Tick(30.0f, false);
  t.tips->Tick(5.0f, false);
  EXPECT_EQ(t.tips->_trigger.size(), fired);
  EXPECT_FALSE(t.Child("GameTimeLeft")->activeSelf());
}

TEST(UIGameTipsTest, ABusyCarBannerIgnoresTheNextCarAndARivalBannerRestartsWithItsName) {
  UiWorld world;
  Tips t(world);
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerDemolishCar, t.panel);
  world.Run(1.2f);
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerDemolishCar, t.panel);  // ignored: still showing
  // Now 2.2 s after the first car. Had the second one restarted the banner, it would stay until
  // 3.2 s.
  world.Run(1.0f);
  EXPECT_FALSE(t.Child("CarOccupied")->activeSelf());  // gone 2 s after the first car

  // The events carry only raw pointers, so these two locals keep the teams alive while the banner
  // is tested.
  auto first = Team(3, 1, 0, Color(1, 0, 0, 1)), second = Team(4, 1, 0, Color(0, 1, 0, 1));
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillOtherTeam, first.get());
  world.Run(1.5f);
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillOtherTeam, second.get());
  Text* name = t.Child("KillSomeOne")->transform()->Find("TextName")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(name->text, "T4");
  EXPECT_EQ(name->color, second->teamColor);
  // This is 3.0 s after the first rival and 1.5 s after the second; one more second, 2.5 s after
  // the second, and the banner is gone.
  world.Run(1.5f);
  EXPECT_TRUE(t.Child("KillSomeOne")->activeSelf());  // the restart keeps it up past the first's end
  world.Run(1.0f);
  EXPECT_FALSE(t.Child("KillSomeOne")->activeSelf());
}

// A registry with teams, and a camera looking at the origin from 10 m behind it.
struct Match {
  // The world is not used, only asked for, so that a Match cannot be made before there is an
  // engine to hold its objects. The MainCamera tag marks the camera for code that looks up the
  // main one.
  explicit Match(UiWorld& w) {
    registry = GameObject::Create("Agents")->AddComponent<AgentManager>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position(Vector3(0, 0, -10));
    cam->AddComponent<Camera>();
    (void)w;
  }
  AgentManager* registry;
};

TEST(UIPopTextAreaTest, TextsTakeThePlayersColourGrowToTheirSizeAndStopAtTheLimit) {
  UiWorld world;
  Match match(world);
  // Team 0 is the player's. Its half-transparent colour is there to show that the texts come out
  // opaque.
  match.registry->AddTeam(Team(0, 5, 0, Color(0.1f, 0.8f, 0.3f, 0.5f)));
  GameObject* area = world.Ui("PopTexts");
  area->SetActive(false);
  area->GetComponent<RectTransform>()->Stretch();
  GameObject* templ = world.Ui("Text", area);
  templ->AddComponent<Text>();
  auto* pool = area->AddComponent<BhvEasyPool>();
  auto* pop = area->AddComponent<UIPopTextArea>();
  area->SetActive(true);

  // A colour with zero alpha asks for the player's team colour; the red one is kept, apart from
  // its alpha, which becomes 1. The flag makes the text larger: 1.68 is 1.2 times 1.4.
  pop->PopText(Vector3::zero, "+1", false, Color(0, 0, 0, 0));
  pop->PopText(Vector3::zero, "-1", false, Color(1, 0, 0, 0.2f));
  pop->PopText(Vector3::zero, "+10", true, Color(0, 0, 0, 0));
  auto shown = [&](const char* text) -> Text* {
    for (Transform* c : area->transform()->children())
      if (auto* t = c->gameObject()->GetComponent<Text>(); c->gameObject()->activeSelf() && t->text == text) return t;
    return nullptr;
  };
  ASSERT_TRUE(shown("+1") && shown("-1") && shown("+10"));
  EXPECT_EQ(shown("+1")->color, Color(0.1f, 0.8f, 0.3f, 1.0f));  // the team's colour, never see-through
  EXPECT_EQ(shown("-1")->color, Color(1, 0, 0, 1));
  world.Run(0.6f);
  EXPECT_NEAR(shown("+1")->transform()->localScale().x, 1.2f, 1e-3f);
  EXPECT_NEAR(shown("+10")->transform()->localScale().x, 1.68f, 1e-3f);

  for (int i = 0; i < 80; ++i) pop->PopText(Vector3::zero, "+1", false, Color(0, 0, 0, 0));
  EXPECT_LE(pool->cacheCount, UIPopTextArea::kMaxTexts + 1);  // the template and at most 50 texts
  world.Run(2.6f);
  // The template counts in cacheCount but is not available to lend out, hence the minus one.
  EXPECT_EQ(pool->availableCount(), pool->cacheCount - 1);  // all back in the pool
}

// The list panel with three rows and the player's own.
struct RankList {
  explicit RankList(UiWorld& w) {
    panel = w.Ui("Rank");
    panel->SetActive(false);
    for (int i = 0; i < 4; ++i) {
      GameObject* row = w.Ui("Row", panel);
      auto* cell = row->AddComponent<CellRankLineData>();
      for (auto [field, name] : {std::pair{&cell->rankText, "Place"}, std::pair{&cell->nameText, "Name"},
                                 std::pair{&cell->countText, "Count"}})
        *field = w.Ui(name, row)->AddComponent<Text>();
      auto* bg = w.Ui("Bg", row)->AddComponent<UIFrameIndex>();
      // Frame 1 marks the player's row and needs a second sprite to exist; the pictures may be
      // alike, since only the index is checked.
      bg->sprites = {Sprites::White(), Sprites::White()};
      cell->mBgFrame = bg;
      rows.push_back(cell);
    }
    list = panel->AddComponent<UIPlayerRankList>();
    list->rankLinesData = {rows[0], rows[1], rows[2]};
    list->playerLineData = rows[3];
    panel->SetActive(true);
  }
  bool Shown(int i) const { return rows[i]->gameObject()->activeSelf(); }
  GameObject* panel;
  UIPlayerRankList* list;
  std::vector<CellRankLineData*> rows;
};

TEST(UIPlayerRankListTest, RowsFollowTheRankingWithThePlayersOwnRowBelowTheTopThree) {
  UiWorld world;
  Match match(world);
  RankList r(world);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(r.Shown(i));  // hidden until the first change
  match.registry->AddTeam(Team(0, 5));
  match.registry->AddTeam(Team(2, 9));
  // The order is worked out from the registry's counts: T2 with 9, then the player's T0 with 5 in
  // second place.
  r.list->OnLeaderChildrenUpdate(0, 1);
  EXPECT_TRUE(r.Shown(0) && r.Shown(1));
  EXPECT_FALSE(r.Shown(2));  // two teams: no third row
  EXPECT_EQ(r.rows[0]->nameText->text, "T2");
  EXPECT_EQ(r.rows[1]->rankText->text, "2nd");
  EXPECT_EQ(r.rows[1]->countText->text, "x5");
  EXPECT_EQ(r.rows[1]->mBgFrame->index(), 1);

  match.registry->AddTeam(Team(1, 9));  // equal crowd and kills: the smaller id first
  match.registry->AddTeam(Team(3, 9));
  // The order is now T1, T2, T3 with 9 each and T0 with 5. The player is fourth, index 3 counted
  // from zero, and so gets the extra row.
  r.list->OnLeaderChildrenUpdate(1, 1);
  EXPECT_EQ(r.rows[0]->nameText->text, "T1");
  EXPECT_EQ(r.rows[1]->nameText->text, "T2");
  EXPECT_TRUE(r.Shown(3));
  EXPECT_EQ(r.rows[3]->rankText->text, "4th");
  EXPECT_EQ(r.rows[3]->mBgFrame->index(), 1);
  EXPECT_EQ(r.list->playerRankIndex, 3);

  // T3 falls from 9 to 1, the -8 passed below. The player moves up to third and the extra row
  // goes, as the third row now shows the same team.
  match.registry->FindTeam(3)->childCount = 1;
  r.list->OnLeaderChildrenUpdate(3, -8);
  EXPECT_FALSE(r.Shown(3));
  EXPECT_EQ(r.rows[2]->rankText->text, "3rd");
  EXPECT_EQ(r.rows[2]->mBgFrame->index(), 1);
}

// A bare target for a health bar: a fixed point to hang at, and a transform and id taken from a
// real object, so repeated events mean the same target. Damage does nothing, because the test
// sends the health itself.
struct FakeDamageable : IDamageable {
  explicit FakeDamageable(GameObject* go, bool movable) : go(go), movable(movable) {}
  Vector3 GetClosetHPBarPoint() override { return Vector3(0, 1, 0); }
  void Damage(PlayerAgent*, float) override {}
  void Damage(NpcAgent*, float) override {}
  bool IsMovable() const override { return movable; }
  Transform* GetTransform() override { return go->transform(); }
  int GetInstanceID() const override { return go->GetInstanceID(); }
  GameObject* go;
  bool movable;
};

TEST(UIBuildingsHPTest, ABarShowsForTwoSecondsFadesAndIsReusedAfterItReturns) {
  UiWorld world;
  Match match(world);
  GameObject* layer = world.Ui("HPBars");
  layer->SetActive(false);
  GameObject* bar = world.Ui("HPBar", layer);
  auto* lerp = bar->AddComponent<UIAmountLerpBar>();
  lerp->backFill = world.Ui("Back", bar)->AddComponent<Image>();
  lerp->frontFill = world.Ui("Front", bar)->AddComponent<Image>();
  bar->AddComponent<UIGroupFade>();
  bar->AddComponent<UIWorldPositionBind>();
  auto* pool = layer->AddComponent<BhvEasyPool>();
  pool->initCacheSize = 1;
  auto* hp = layer->AddComponent<UIBuildingsHP>();
  hp->barTemplate = bar;
  layer->SetActive(true);

  FakeDamageable building(GameObject::Create("Building"), false);
  GlobalEvent::Dispatcher(GlobalEvents::OnUpdateBuildingHPBar, static_cast<IDamageable*>(&building), 0.6f);
  ASSERT_EQ(hp->cacheBarDic.size(), 1u);
  GameObject* shown = hp->cacheBarDic.begin()->second.get();
  auto* shownBar = shown->GetComponent<UIAmountLerpBar>();
  EXPECT_FLOAT_EQ(shownBar->displayed(), 1.0f);  // starts full, lags down
  world.Run(1.0f);
  EXPECT_LT(shownBar->displayed(), 0.7f);
  EXPECT_GT(shownBar->displayed(), 0.6f);
  // This second hit at 1.0 s starts the wait anew: the bar is still there 2.3 s later and gone
  // after 2.7 s, past the 2 s hold and the 0.5 s fade. Without the restart it would have left
  // before the check at 3.3 s.
  GlobalEvent::Dispatcher(GlobalEvents::OnUpdateBuildingHPBar, static_cast<IDamageable*>(&building), 0.5f);
  EXPECT_EQ(hp->cacheBarDic.size(), 1u);  // the same bar
  world.Run(2.3f);
  EXPECT_EQ(hp->cacheBarDic.size(), 1u);
  world.Run(0.4f);
  EXPECT_TRUE(hp->cacheBarDic.empty());  // 2.5 s after the last hit
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(pool->availableCount(), 1);

  GlobalEvent::Dispatcher(GlobalEvents::OnUpdateBuildingHPBar, static_cast<IDamageable*>(&building), 0.0f);
  ASSERT_EQ(hp->cacheBarDic.size(), 1u);
  EXPECT_EQ(hp->cacheBarDic.begin()->second.get(), shown);  // back from the pool, full again
  // The bar had sunk towards 0.5 before it went back, so reuse has to reset it to full.
  EXPECT_FLOAT_EQ(shownBar->displayed(), 1.0f);
  world.Run(0.6f);
  EXPECT_TRUE(hp->cacheBarDic.empty());  // a finishing hit skips the hold
}

}  // namespace
