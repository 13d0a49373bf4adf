#include <gtest/gtest.h>

#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/hud/UIBarLeaderInfo.h"
#include "game/ui/hud/UIPlayerFinder.h"
#include "tests/game/ui/UIMiniMapTestWorld.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using Placement = UIPlayerFinder::Placement;

namespace {

// The rig stays at the origin: its camera looks south and down, and sees this ground point in
// the middle of the screen.
const Vector3 kViewCentre(0.0f, 0.0f, -8.5f);

class UIPlayerFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int id : {0, 1, 2}) {
      auto team = std::make_shared<TeamData>();
      team->teamId = id;
      team->name = id == 0 ? "Mochi" : "Rival" + std::to_string(id);
      team->rank = id + 3;
      team->teamColor = Color(0.2f * id, 0.5f, 1.0f, 1.0f);
      hud.world.registry->AddTeam(team);
    }
    GameObject* go = hud.Load("ui/UIPlayerFinder");
    ASSERT_NE(go, nullptr);
    finder = go->GetComponent<UIPlayerFinder>();
    ASSERT_NE(finder, nullptr);
    player = Join(0, 12, kViewCentre);
    Frame();
  }

  // A leader that joins the match as the registry announces it.
  PlayerAgent* Join(int team, int amount, const Vector3& at) {
    auto* go = GameObject::Create("Leader" + std::to_string(team));
    go->transform()->set_position(at);
    auto* leader = go->AddComponent<PlayerAgent>();
    leader->set_enabled(false);  // stands where a test puts it
    leader->set_teamId(team);
    leader->amount = amount;
    hud.world.registry->AddLeader(leader);
    return leader;
  }
  void Frame() { hud.world.Frame(); }
  UIBarLeaderInfo* Bar(const PlayerAgent* l) const { return finder->BarOf(l); }
  const Camera& camera() const { return *hud.world.camera->curCamera(); }
  float Top() const { return finder->_boundEdges[0].y; }
  float Left() const { return finder->_boundEdges[0].x; }
  static Vector2 At(const Component* c) { return c->GetComponent<RectTransform>()->anchoredPosition; }
  // How far the pointer's turn in the screen plane is from `degrees`.
  static float ArrowOff(const UIBarLeaderInfo* bar, float degrees) {
    return Mathf::DeltaAngle(bar->arrow->transform()->localEulerAngles().z, degrees);
  }
  static float ArrowFlip(const UIBarLeaderInfo* bar) { return bar->arrow->transform()->localScale().y; }
  static bool TitleShown(const UIBarLeaderInfo* bar) { return bar->titleRoot->activeSelf(); }
  // `rt`'s rectangle in the finder's space.
  Rect InFinder(RectTransform* rt) const {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Vector3 lo = finder->transform()->InverseTransformPoint(c[0]);
    const Vector3 hi = finder->transform()->InverseTransformPoint(c[2]);
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  Rect TitleRect(const UIBarLeaderInfo* bar) const { return InFinder(bar->titleRoot->GetComponent<RectTransform>()); }
  // A HUD panel the finder keeps clear of: a strip `height` tall along the top (y 1) or the bottom
  // (y 0) of the screen, from `fromX` to `toX` of its width.
  RectTransform* KeepClearStrip(float y, float fromX, float toX, float height) {
    auto* panel = CreateUiObject("Panel", hud.canvas->transform())->GetComponent<RectTransform>();
    panel->anchorMin = Vector2(fromX, y);
    panel->anchorMax = Vector2(toX, y);
    panel->pivot = Vector2(0.5f, y);
    panel->sizeDelta = Vector2(0, height);
    finder->keepClear = {Ref<RectTransform>(panel)};
    return panel;
  }

  hudtest::HudWorld hud;
  UIPlayerFinder* finder = nullptr;
  PlayerAgent* player = nullptr;
};

TEST_F(UIPlayerFinderTest, ClippingRectangleKeeps64UnitsOffEveryBorder) {
  const Rect r = finder->GetComponent<RectTransform>()->rect();
  EXPECT_EQ(finder->_boundEdges[0], Vector2(-r.width / 2 + 64, r.height / 2 - 64));
  EXPECT_EQ(finder->_boundEdges[2], Vector2(r.width / 2 - 64, -r.height / 2 + 64));
}

TEST_F(UIPlayerFinderTest, ClippingFollowsAResizedWindow) {
  Screen::SetSize(1280, 720);
  hud.canvas->UpdateRootRect();
  Frame();
  const Rect r = finder->GetComponent<RectTransform>()->rect();
  ASSERT_GT(r.width, r.height) << "landscape now";
  EXPECT_EQ(finder->_boundEdges[1], Vector2(r.width / 2 - 64, r.height / 2 - 64));
}

TEST(UIPlayerFinderPanelsTest, PinnedPointsMoveInOnlyOffThePanelsTheyLieUnder) {
  // Portrait canvas units, centre at the origin; the top border of the clipping rectangle is 896.
  const Rect rankList(-516, 540, 500, 264), miniMap(240, 390, 400, 400), clock(-150, 820, 300, 112);
  const std::vector<Rect> hud{clock, rankList, miniMap};
  const Rect pinned = UIPlayerFinder::MarginExtent(64.0f);
  const Rect titled(-80, -40, 160, 200);  // a bar in view: its title reaches 160 above its point
  struct Case {
    const char* what;
    std::vector<Rect> panels;
    Rect extent;
    UIPlayerFinder::Placement at;
    Vector2 expected;
  };
  const Case cases[] = {
      {"beside every panel it stays on the top border", hud, pinned, {{-300, 896}, true}, {-300, 896}},
      {"under the clock: straight down to its margin", {clock, miniMap}, pinned, {{0, 896}, true}, {0, 756}},
      {"then into the rank list's margin, which reaches past the centre line", hud, pinned, {{0, 896}, true}, {0, 476}},
      {"under the minimap: in along its line to the minimap's lower margin",
       hud,
       pinned,
       {{476, 600}, true},
       {476 * 326.0f / 600, 326}},
      {"out of one panel into the next, and out of that too",
       {Rect(-36, 764, 72, 172), Rect(-36, 564, 72, 92)},
       pinned,
       {{0, 896}, true},
       {0, 500}},
      {"a bar in view whose title reaches under the clock comes down until the title is clear",
       {clock, miniMap},
       titled,
       {{0, 700}, false},
       {0, 660}},
      {"a panel over the centre is not kept clear", {Rect(-50, -50, 100, 100)}, pinned, {{30, 40}, true}, {30, 40}},
  };
  for (const Case& c : cases) {
    const UIPlayerFinder::Placement at = UIPlayerFinder::KeepOffPanels(c.panels, c.extent, c.at);
    EXPECT_NEAR(at.position.x, c.expected.x, 1e-2f) << c.what;
    EXPECT_NEAR(at.position.y, c.expected.y, 1e-2f) << c.what;
    EXPECT_EQ(at.outScreen, c.at.outScreen) << c.what;
  }
}

TEST_F(UIPlayerFinderTest, BarsBesideATopPanelStayPinnedToTheTopBorder) {
  // A panel over the right half of the top, as the minimap is in landscape.
  RectTransform* panel = KeepClearStrip(1, 0.5f, 1, 300);
  // The camera looks south: leaders far south are up on screen, east is to the screen's left.
  PlayerAgent* upLeft = Join(1, 4, kViewCentre + Vector3(60, 0, -400));
  PlayerAgent* upRight = Join(2, 4, kViewCentre + Vector3(-60, 0, -400));
  Frame();
  ASSERT_NE(Bar(upLeft), nullptr);
  ASSERT_NE(Bar(upRight), nullptr);
  ASSERT_LT(At(Bar(upLeft)).x, 0.0f);
  ASSERT_GT(At(Bar(upRight)).x, 0.0f);
  EXPECT_NEAR(At(Bar(upLeft)).y, Top(), 1e-2f) << "no panel over it: on the border";
  EXPECT_NEAR(At(Bar(upRight)).y, InFinder(panel).y - 64.0f, 1e-2f) << "just under the panel";
}

TEST_F(UIPlayerFinderTest, ABarInViewComesOutFromUnderATopPanelWithItsTitleShown) {
  // The player's own leader, high up on screen, as a trailing camera leaves it in portrait.
  float d = 0.0f;
  for (; d < 60.0f; d += 0.5f) {
    const Placement at = finder->PlaceOnScreen(camera(), kViewCentre + Vector3(0, 5, -d));
    if (at.outScreen || at.position.y > Top() - 200.0f) break;
  }
  player->transform()->set_position(kViewCentre + Vector3(0, 0, -d));
  Frame();
  UIBarLeaderInfo* bar = Bar(player);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(TitleShown(bar)) << "in view";
  const float titleMiddle = (TitleRect(bar).y + TitleRect(bar).yMax()) / 2;
  // A panel along the top whose lower edge cuts the title in half.
  KeepClearStrip(1, 0, 1, finder->GetComponent<RectTransform>()->rect().yMax() - titleMiddle);
  Frame();
  EXPECT_TRUE(TitleShown(bar)) << "still over its leader, only lower";
  EXPECT_LE(TitleRect(bar).yMax(), titleMiddle + 1e-2f) << "the whole title is below the panel";
}

TEST_F(UIPlayerFinderTest, PinnedBarsStayOffTheHudPanels) {
  // A strip over the bottom quarter of the screen, as the ad banner is.
  RectTransform* strip = KeepClearStrip(0, 0, 1, 480);
  PlayerAgent* north = Join(1, 4, kViewCentre + Vector3(0, 0, 300));  // down on screen
  Frame();
  ASSERT_NE(Bar(north), nullptr);
  EXPECT_NEAR(At(Bar(north)).y, InFinder(strip).yMax() + 64.0f, 1e-2f);
  // The strip goes: the bars take the whole screen again.
  strip->gameObject()->SetActive(false);
  Frame();
  const Rect r = finder->GetComponent<RectTransform>()->rect();
  EXPECT_NEAR(At(Bar(north)).y, -r.height / 2 + 64.0f, 1e-2f);
}

TEST_F(UIPlayerFinderTest, BorderClippingFollowsTheLineFromTheCentre) {
  const std::array<Vector2, 4> edges{Vector2(-100, 200), Vector2(100, 200), Vector2(100, -200), Vector2(-100, -200)};
  struct Case {
    Vector2 p;
    Vector2 at;
    bool out;
  };
  const Case cases[] = {
      {{40, -150}, {40, -150}, false},     // inside keeps its place
      {{300, 0}, {100, 0}, true},          // straight right
      {{50, 800}, {12.5f, 200}, true},     // the top edge
      {{-400, -400}, {-100, -100}, true},  // the left edge, short of the bottom one
  };
  for (const Case& c : cases) {
    const UIPlayerFinder::Placement at = UIPlayerFinder::ClipToBorder(edges, c.p);
    EXPECT_EQ(at.position, c.at) << c.p;
    EXPECT_EQ(at.outScreen, c.out) << c.p;
  }
}

TEST_F(UIPlayerFinderTest, PointingAnglesFollowTheCompass) {
  struct Case {
    Vector3 target;  // seen from the origin
    float angle;
  };
  const Case cases[] = {
      {{0, 0, 50}, 180.0f},  // due north: from -z to +z, a zero cross product counts as positive
      {{50, 0, 0}, 90.0f},   // due east: from -x to +z about +y
      {{0, 0, -50}, 0.0f},   // due south
      {{-50, 0, 0}, -90.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(UIPlayerFinder::PointingAngle(Vector3::zero, c.target), c.angle, 1e-3f) << c.target;
}

TEST_F(UIPlayerFinderTest, PointBehindTheCameraIsMirroredBeforeClipping) {
  // A plain camera at the origin looking north; the point is behind it and high up, so projected
  // raw it would fall below the screen.
  auto* eye = GameObject::Create("Eye")->AddComponent<Camera>();
  const Vector3 behind(0.0f, 40.0f, -10.0f);
  ASSERT_LT(eye->WorldToScreenPoint(behind).z, 0.0f);
  const UIPlayerFinder::Placement at = finder->PlaceOnScreen(*eye, behind);
  EXPECT_TRUE(at.outScreen);
  EXPECT_NEAR(at.position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.position.y, Top(), 1e-3f) << "lands on the opposite border";
}

TEST_F(UIPlayerFinderTest, LeaderInViewGetsItsBarAboveItsHead) {
  Frame();
  UIBarLeaderInfo* bar = Bar(player);
  ASSERT_NE(bar, nullptr);
  const Vector3 overHead = kViewCentre + Vector3(0, 5, 0);  // camera at its closest zoom
  const UIPlayerFinder::Placement expected = finder->PlaceOnScreen(camera(), overHead);
  EXPECT_FALSE(expected.outScreen);
  EXPECT_EQ(At(bar), expected.position);
  EXPECT_TRUE(TitleShown(bar));
  EXPECT_FLOAT_EQ(ArrowFlip(bar), 1.0f);
  EXPECT_NEAR(ArrowOff(bar, 0.0f), 0.0f, 1e-3f);
  EXPECT_EQ(bar->mRollNumber->targetValue(), 12.0f);
  for (int i = 0; i < 120; ++i) Frame();  // two seconds: the number has glided there
  EXPECT_EQ(bar->mRollNumber->textLabel->text, "12");
}

TEST_F(UIPlayerFinderTest, OffScreenBarsPinToTheBorderAndPointFromThePlayer) {
  PlayerAgent* north = Join(1, 4, kViewCentre + Vector3(0, 0, 300));  // behind the camera, down on screen
  PlayerAgent* east = Join(2, 6, kViewCentre + Vector3(400, 0, 0));   // east is left on screen
  Frame();
  UIBarLeaderInfo* n = Bar(north);
  UIBarLeaderInfo* e = Bar(east);
  ASSERT_TRUE(n && e);
  EXPECT_NEAR(At(n).y, -Top(), 1e-3f);
  EXPECT_NEAR(ArrowOff(n, 180.0f), 0.0f, 1e-2f);
  EXPECT_NEAR(At(e).x, Left(), 1e-3f);
  EXPECT_NEAR(ArrowOff(e, 90.0f), 0.0f, 1e-2f);
  for (const UIBarLeaderInfo* bar : {n, e}) {
    EXPECT_FALSE(TitleShown(bar));
    EXPECT_FLOAT_EQ(ArrowFlip(bar), -1.0f);
  }
  // The player's own bar never points to itself, but it still flips and loses its title.
  player->transform()->set_position(kViewCentre + Vector3(0, 0, 300));
  Frame();
  EXPECT_NEAR(ArrowOff(Bar(player), 0.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ArrowFlip(Bar(player)), -1.0f);
  EXPECT_FALSE(TitleShown(Bar(player)));
}

TEST_F(UIPlayerFinderTest, JoinMakesOneBarWithTheTeamAndQuitRemovesIt) {
  PlayerAgent* rival = Join(1, 9, kViewCentre + Vector3(3, 0, 0));
  GlobalEvent::Dispatcher(GlobalEvents::OnLeaderJoin, rival);  // leaders announce themselves twice
  ASSERT_EQ(finder->leaderList.size(), 2u);
  UIBarLeaderInfo* bar = Bar(rival);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->mNameText->text, "Rival1");
  EXPECT_EQ(bar->rankIcon->index(), 4);
  EXPECT_EQ(bar->mRollNumber->targetValue(), 9.0f);
  EXPECT_EQ(bar->circleImage->color, Color(0.2f, 0.5f, 1.0f, 1.0f));
  EXPECT_EQ(bar->arrowImage->color, Color(0.2f, 0.5f, 1.0f, 1.0f));
  // The player's bar reads apart from the rivals'.
  EXPECT_EQ(bar->titleFrame->index(), 0);
  EXPECT_FALSE(bar->playerMark->activeSelf());
  EXPECT_EQ(Bar(player)->titleFrame->index(), 1);
  EXPECT_TRUE(Bar(player)->playerMark->activeSelf());
  EXPECT_GT(Bar(player)->transform()->GetSiblingIndex(), bar->transform()->GetSiblingIndex()) << "drawn over rivals";

  Ref<GameObject> barObject(bar->gameObject());
  hud.world.registry->RemoveLeader(rival);
  EXPECT_EQ(finder->leaderList.size(), 1u);
  Frame();
  EXPECT_EQ(barObject.get(), nullptr);
}

TEST_F(UIPlayerFinderTest, LeaderWithoutATeamRecordKeepsTheTemplateLook) {
  PlayerAgent* stray = Join(7, 3, kViewCentre);
  UIBarLeaderInfo* bar = Bar(stray);
  ASSERT_NE(bar, nullptr);
  const UIBarLeaderInfo* tpl = finder->tipsTemplate->GetComponent<UIBarLeaderInfo>();
  EXPECT_EQ(bar->mNameText->text, tpl->mNameText->text);
  EXPECT_EQ(bar->circleImage->color, tpl->circleImage->color);
}

TEST_F(UIPlayerFinderTest, EnablingMatchesTheBarsToTheRegistry) {
  PlayerAgent* stays = Join(1, 2, kViewCentre);
  finder->set_enabled(false);
  PlayerAgent* missed = Join(2, 5, kViewCentre);  // joined while the finder did not listen
  hud.world.registry->RemoveLeader(stays);        // left likewise
  finder->set_enabled(true);
  EXPECT_EQ(Bar(stays), nullptr);
  ASSERT_NE(Bar(missed), nullptr);
  EXPECT_EQ(Bar(missed)->mNameText->text, "Rival2");
  EXPECT_NE(Bar(player), nullptr);
  EXPECT_EQ(finder->leaderList.size(), 2u);
}

TEST_F(UIPlayerFinderTest, PlayerTeamDataRefreshShowsTheNewName) {
  const GameSave::SaveData saved = GameSave::Data();
  GameSave::Data().userName = "Neo";
  GameSave::Data().userRank = 9;
  GlobalEvent::Dispatcher(GlobalEvents::OnRefreshPlayerTeamData);
  EXPECT_EQ(Bar(player)->mNameText->text, "Neo");
  EXPECT_EQ(Bar(player)->rankIcon->index(), 9);
  GameSave::Data() = saved;
}

TEST_F(UIPlayerFinderTest, SafeAreaArrowShowsOnlyWhenThePlayerMustFindTheCircle) {
  hud.RingInStage(1);
  RectTransform* arrow = finder->tipsSafeArea.get();
  const Vector3 farSafe = kViewCentre + Vector3(300, 0, -200);
  struct Case {
    const char* what;
    bool userReady;
    Vector3 safePoint;
    float safeDiameter;
    bool shown;
  };
  const Case cases[] = {
      {"outside, centre off screen, touched", true, farSafe, 20.0f, true},
      {"before the first touch", false, farSafe, 20.0f, false},
      {"standing in the circle", true, farSafe, 2000.0f, false},
      {"centre on screen", true, kViewCentre + Vector3(0, 0, -3), 2.0f, false},
  };
  for (const Case& c : cases) {
    hud.world.level->UserReady = c.userReady;
    hud.ring->curSafePoint = c.safePoint;
    hud.ring->curSafeDiameter = c.safeDiameter;
    Frame();
    EXPECT_EQ(arrow->gameObject()->activeSelf(), c.shown) << c.what;
    const float angle = UIPlayerFinder::PointingAngle(player->transform()->position(), c.safePoint);
    const Vector3 up = arrow->transform()->localRotation() * Vector3::up;
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::up, up, Vector3::forward), angle, 1e-2f) << c.what;
    if (c.shown) {
      EXPECT_EQ(arrow->transform()->GetSiblingIndex(), arrow->transform()->parent()->childCount() - 1);
    }
  }
}

}  // namespace
