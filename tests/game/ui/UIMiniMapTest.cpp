/*
 * Runs a minimap loaded from its layout against a small match and checks where its parts end up. A
 * test moves the disabled leader by hand, writes the ring's circles or sends a global event, then
 * runs frames in which the minimap turns the new state into positions and scales. The expected
 * numbers rest on the 400 m test map being 1024 canvas units wide, so that 1 m is 2.56 units at
 * scaler 1. A circle's marker sits at the map root's position minus its converted offset from the
 * ring root, so a centre east of the root appears on the left.
 */
#include <gtest/gtest.h>

#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/hud/BhvCircleMask.h"
#include "game/ui/hud/UIMiniMap.h"
#include "tests/game/ui/UIMiniMapTestWorld.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

namespace {

class UIMiniMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    leader = hud.world.Leader<void>(0, 5, HudWorld::kRingRoot);
    leader->set_enabled(false);  // stands where a test puts it
    // The leader is registered before the layout loads, so the minimap can pick it up when it
    // starts.
    hud.world.registry->playerLeader = leader;
    GameObject* go = hud.Load("ui/UIMiniMap");
    // A fatal check in SetUp also skips the test body, so the tests can use minimap without a null
    // check.
    ASSERT_NE(go, nullptr);
    minimap = go->GetComponent<UIMiniMap>();
    ASSERT_NE(minimap, nullptr);
    // Fixes the zoom, whatever value the layout carries, before the first frame places anything.
    minimap->minimapScaler = 1.0f;
    Frame();
  }
  void Frame(float dt = 1.0f / 32.0f) { hud.world.Frame(dt); }
  void Run(float seconds) { hud.world.Run(seconds); }
  static Vector2 At(const RectTransform* rt) { return rt->anchoredPosition; }
  static float Scale(const Component* c) { return c->transform()->localScale().x; }
  static bool Shown(const Component* c) { return c->gameObject()->activeSelf(); }

  using HudWorld = hudtest::HudWorld;
  HudWorld hud;
  PlayerAgent* leader = nullptr;
  UIMiniMap* minimap = nullptr;
};

TEST_F(UIMiniMapTest, StartFindsTheMatchAndHidesTheZoneMarkers) {
  EXPECT_EQ(minimap->manager.get(), hud.ring);
  EXPECT_EQ(minimap->player.get(), leader);
  const Rect r = minimap->GetComponent<RectTransform>()->rect();
  // The corners run clockwise from the top left, so 0 and 2 are opposite and together fix the size
  // and centre of the bounds.
  EXPECT_EQ(minimap->_boundEdges[0], Vector2(-r.width / 2, r.height / 2));
  EXPECT_EQ(minimap->_boundEdges[2], Vector2(r.width / 2, -r.height / 2));
  EXPECT_FALSE(Shown(minimap->tipsSafePoint.get()));
  EXPECT_FALSE(Shown(minimap->tipsSafeRing.get()));
  EXPECT_FALSE(Shown(minimap->circleMask.get()));
}

TEST_F(UIMiniMapTest, MapRootFollowsTheConvertedLeaderPosition) {
  struct Case {
    Vector3 offset;  // leader from the ring root, metres
    float scaler;
    Vector2 mapRoot;
  };
  const Case cases[] = {
      {{0, 0, 0}, 1.0f, {0, 0}},        // at the ring root the map is centred
      {{100, 0, 0}, 1.0f, {256, 0}},    // a quarter of the map east
      {{0, 0, -200}, 1.0f, {0, -512}},  // the south edge
      {{100, 0, 50}, 0.5f, {128, 64}},  // the zoom scales the offset
  };
  for (const Case& c : cases) {
    minimap->minimapScaler = c.scaler;
    // The ring root is at (40, 0, -20), not at the origin, so using raw world positions would fail
    // even the first row.
    leader->transform()->set_position(HudWorld::kRingRoot + c.offset);
    Frame();
    EXPECT_EQ(At(minimap->mapRoot.get()), c.mapRoot) << c.offset;
    EXPECT_FLOAT_EQ(Scale(minimap->mapRoot.get()), c.scaler);
  }
}

TEST_F(UIMiniMapTest, MarkerTurnsByMinusTheHeading) {
  leader->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // facing east
  Frame();
  // The heading turns about y, the marker about z with the opposite sign: 90 degrees takes its
  // right vector from (1, 0) to (0, -1).
  const Vector3 right = minimap->tipsPlayer->transform()->localRotation() * Vector3::right;
  EXPECT_NEAR(right.x, 0.0f, 1e-5f);
  EXPECT_NEAR(right.y, -1.0f, 1e-5f) << "turned 90 degrees clockwise in the map plane";
}

TEST_F(UIMiniMapTest, LockedModeKeepsTheMapAndMovesTheMarker) {
  minimap->mapLockedMode = true;
  minimap->mapOffsetFixed = Vector3::zero;
  leader->transform()->set_position(HudWorld::kRingRoot + Vector3(100, 0, -50));
  Frame();
  EXPECT_EQ(At(minimap->mapRoot.get()), Vector2(0, 0));
  // Locked mode swaps the roles: the map root keeps the fixed offset, here zero, and the marker
  // takes the leader's converted offset negated. 100 m east gives -256, 50 m south gives +128.
  EXPECT_EQ(At(minimap->tipsPlayer.get()), Vector2(-256, 128));
  EXPECT_EQ(minimap->mapOffset, Vector3::zero);
}

TEST_F(UIMiniMapTest, WithoutALeaderTheMapStaysAndTheZoneMarkersStillMove) {
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
  leader->transform()->set_position(HudWorld::kRingRoot + Vector3(100, 0, 0));
  // This frame brings the map root to (256, 0), the place it must keep once the leader is gone.
  Frame();
  // The leader pointer must not be used after this. The next frame lets the removal take effect
  // before the safe point moves.
  Object::Destroy(leader->gameObject());
  Frame();
  hud.ring->curSafePoint = HudWorld::kRingRoot + Vector3(0, 0, 100);
  Frame();
  EXPECT_EQ(At(minimap->mapRoot.get()), Vector2(256, 0));
  // Map root (256, 0) minus the converted centre (0, 256), which is 100 m x 2.56.
  EXPECT_EQ(At(minimap->tipsSafeRing->rectTransform()), Vector2(256, -256));
}

TEST_F(UIMiniMapTest, CirclesSitAtTheirConvertedCentresAndSizes) {
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
  minimap->minimapScaler = 0.5f;
  // At scaler 0.5 a metre is 1.28 units: -40 m converts to -51.2 and 20 m to 25.6, and both change
  // sign on the map.
  hud.ring->curSafePoint = HudWorld::kRingRoot + Vector3(-40, 0, 20);
  hud.ring->curSafeDiameter = 100.0f;
  hud.ring->curDamagePoint = HudWorld::kRingRoot + Vector3(20, 0, 0);
  hud.ring->curDamageDiameter = 200.0f;
  Frame();
  // The leader stands at the ring root: the map is centred, each circle sits at minus its
  // converted centre.
  EXPECT_EQ(At(minimap->tipsSafeRing->rectTransform()), Vector2(51.2f, -25.6f));
  EXPECT_FLOAT_EQ(Scale(minimap->tipsSafeRing.get()), 0.5f);  // 100 / 400 x 4 x 0.5
  EXPECT_EQ(At(minimap->circleMaskRoot.get()), Vector2(-25.6f, 0));
  // 200 / 400 x 4 x 0.5 = 1, the same size rule as for the safe circle.
  EXPECT_FLOAT_EQ(Scale(minimap->circleMaskRoot.get()), 1.0f);
}

TEST_F(UIMiniMapTest, EdgeCrossingTakesTheLastEdgeCrossed) {
  // Same corner order as _boundEdges. The line tested runs from the centre (0, 0) to the target.
  const std::array<Vector2, 4> edges{Vector2(-100, 100), Vector2(100, 100), Vector2(100, -100), Vector2(-100, -100)};
  struct Case {
    Vector2 target;
    bool crossed;
    Vector2 at;
  };
  // A crossing is the target scaled down until it touches the edge: (300, 150) x 100 / 300 is
  // (100, 50), and (-50, -400) x 100 / 400 is (-12.5, -100).
  const Case cases[] = {
      {{50, -30}, false, {}},               // inside: no crossing
      {{300, 150}, true, {100, 50}},        // the right edge
      {{-50, -400}, true, {-12.5f, -100}},  // the bottom edge
      {{300, 300}, true, {100, 100}},       // through the corner: the top and the right edge both cross there
  };
  for (const Case& c : cases) {
    Vector2 at;
    EXPECT_EQ(UIMiniMap::LastEdgeCrossing(edges, c.target, at), c.crossed) << c.target;
    if (c.crossed) {
      EXPECT_EQ(at, c.at) << c.target;
    }
  }
}

TEST_F(UIMiniMapTest, SafePointMarkerSitsOnTheEdgeOrShrinksAway) {
  minimap->tipsSafePoint->gameObject()->SetActive(true);  // no code of the minimap shows it
  hud.ring->curSafePoint = HudWorld::kRingRoot + Vector3(20, 0, 0);
  Frame();
  EXPECT_FLOAT_EQ(Scale(minimap->tipsSafePoint.get()), 0.0f) << "a centre inside the map needs no edge marker";
  hud.ring->curSafePoint = HudWorld::kRingRoot + Vector3(-150, 0, 0);  // far east on the turned map
  Frame();
  EXPECT_FLOAT_EQ(Scale(minimap->tipsSafePoint.get()), 1.0f);
  // -150 m lands 384 units to the right, past the right bound. The line from the centre is level,
  // so it meets that edge at y 0.
  EXPECT_EQ(At(minimap->tipsSafePoint.get()), Vector2(minimap->_boundEdges[1].x, 0));
}

TEST_F(UIMiniMapTest, AnnouncementPlaysThePulseRingOncePerStart) {
  minimap->isShowSafeAreaTips = true;
  // 100 / 400 x 4 x 1 gives the safe ring scale 1, on which the pulse's final size depends.
  hud.ring->curSafeDiameter = 100.0f;
  Image* pulse = minimap->scalerTipsRing.get();
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
  EXPECT_TRUE(Shown(minimap->tipsSafeRing.get()));
  EXPECT_TRUE(Shown(pulse));
  EXPECT_FLOAT_EQ(Scale(pulse), 20.0f);
  EXPECT_FLOAT_EQ(pulse->color.a, 0.0f);
  Run(1.5f);
  EXPECT_GT(pulse->color.a, 0.5f);
  // A second announcement while the first pulse plays starts over: the first one's end must not
  // hide the second.
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
  EXPECT_FLOAT_EQ(Scale(pulse), 20.0f);
  // This is 2.5 s after the first announcement, when its own pulse would be over, as a pulse lasts
  // less than 2.1 s. The ring still showing means that the old ending was dropped.
  Run(1.0f);
  EXPECT_TRUE(Shown(pulse));
  Run(1.1f);
  EXPECT_FALSE(Shown(pulse));
  EXPECT_NEAR(Scale(pulse), 0.5f, 1e-4f);  // the safe ring's scale (1) halved: the pulse art is twice its size
  EXPECT_TRUE(Shown(minimap->tipsSafeRing.get())) << "the safe circle's marker stays";
}

TEST_F(UIMiniMapTest, NoPulseUnlessAskedAndNoReactionWhileDisabled) {
  minimap->isShowSafeAreaTips = false;
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
  EXPECT_TRUE(Shown(minimap->tipsSafeRing.get()));
  EXPECT_FALSE(Shown(minimap->scalerTipsRing.get()));

  minimap->set_enabled(false);
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowDangerArea);
  // The overlay is hidden from the start, so its staying hidden shows that the event was ignored.
  EXPECT_FALSE(Shown(minimap->circleMask.get()));
}

TEST_F(UIMiniMapTest, ShrinkingBoundaryFadesTheOverlayIn) {
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowDangerArea);
  BhvCircleMask* overlay = minimap->circleMask.get();
  EXPECT_TRUE(Shown(overlay));
  Run(0.6f);
  EXPECT_NEAR(overlay->GetComponent<Image>()->color.a, 0.2f, 1e-4f);
}

TEST_F(UIMiniMapTest, OverlayHoleFollowsTheBoundaryMarker) {
  BhvCircleMask* overlay = minimap->circleMask.get();
  RectTransform* boundary = minimap->circleMaskRoot.get();
  GlobalEvent::Dispatcher(GlobalEvents::OnGameShowDangerArea);
  hud.ring->curDamagePoint = HudWorld::kRingRoot + Vector3(-25, 0, 0);  // 64 units right on the turned map
  hud.ring->curDamageDiameter = 50.0f;                                  // marker scale 0.5
  // The frame moves and scales the boundary marker, and CircleFractions reads that marker when
  // called, so the frame has to come first.
  Frame();
  const Rect box = overlay->GetComponent<RectTransform>()->rect();
  const Rect hole = boundary->rect();
  const Vector4 c = overlay->CircleFractions();
  EXPECT_NEAR(c.x, 0.5f + 64.0f / box.width, 1e-4f);
  EXPECT_NEAR(c.y, 0.5f, 1e-4f);
  // The 0.5 is the marker's scale, not a halving: rect() leaves the scale out, so it is multiplied
  // in here. The fraction covers the marker's whole scaled width.
  EXPECT_NEAR(c.z, hole.width * 0.5f / box.width, 1e-4f);
  EXPECT_NEAR(c.w, hole.height * 0.5f / box.height, 1e-4f);
  // The hole's edge is the boundary ring's art: its radius, kLengthRate of the marker's size,
  // is half the ring image's width.
  const Rect ringArt = boundary->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->rect();
  EXPECT_NEAR(BhvCircleMask::kLengthRate * hole.width, ringArt.width * 0.5f, 0.5f);

  // With no marker to follow, the fractions fall back to a centred hole. No frame is needed, as
  // they are worked out on each call.
  overlay->root = nullptr;
  EXPECT_EQ(overlay->CircleFractions(), Vector4(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
