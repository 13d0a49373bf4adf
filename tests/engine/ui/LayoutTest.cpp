/*
 * Checks where rectangles end up, from the bare anchor arithmetic through canvas scaling to the
 * layout groups. The first two tests call static functions with plain numbers and need no engine.
 * The others build nodes under the fixture's canvas and read the results back as corners or rects.
 * No frames are run: the root rect is updated and layouts are rebuilt by direct calls. World
 * corners are in screen pixels; rects, padding and spacing are in canvas units.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

// One input set for RectTransform::Compute with its two results. The rect is measured from the
// pivot and the pivot from the parent's origin, so both are needed to know where the box lies.
struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectLocal;       // rect() relative to the pivot
  Vector2 expectPivotAt;  // pivot in the parent's local space
};

TEST(RectTransformMath, AnchorsPivotAndOffsetsPlaceTheRect) {
  // Parent: 400 x 200 centred on its pivot (local rect -200..200, -100..100).
  const Rect parent(-200, -100, 400, 200);
  // The size is the anchor span plus sizeDelta, and the pivot sits at its fraction of the anchor
  // span plus anchoredPosition. For "stretch with insets" the size is 400 - 20 by 200 - 40 = 380 x
  // 160, its lower left is (-190, -80) from the pivot, and the pivot is at (5, 0). For "top-left
  // corner" the anchor is (-200, 100), so the pivot lands at (-190, 80).
  const AnchorCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {80, 40}, {0, -40, 80, 40}, {-190, 80}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 30}, {-60, 0, 60, 30}, {195, -95}},
      {"stretch fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
      {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {-190, -80, 380, 160}, {5, 0}},
      {"horizontal stretch along the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {-40, 60},
       {-180, -60, 360, 60},
       {0, 90}},
      {"pivot off-centre moves the rect",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {0, 0},
       {100, 40},
       {-25, -30, 100, 40},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rect local;
    Vector2 at;
    RectTransform::Compute(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta, local, at);
    EXPECT_FLOAT_EQ(local.x, c.expectLocal.x);
    EXPECT_FLOAT_EQ(local.y, c.expectLocal.y);
    EXPECT_FLOAT_EQ(local.width, c.expectLocal.width);
    EXPECT_FLOAT_EQ(local.height, c.expectLocal.height);
    EXPECT_FLOAT_EQ(at.x, c.expectPivotAt.x);
    EXPECT_FLOAT_EQ(at.y, c.expectPivotAt.y);
  }
}

TEST(CanvasScaling, MatchesWidthAndHeightHalfwayInLogSpace) {
  const Vector2 ref(1080, 1920);
  struct Case {
    float w, h, match, expect;
  } cases[] = {
      {1080, 1920, 0.5f, 1.0f},       {540, 960, 0.5f, 0.5f},  {2160, 960, 0.5f, 1.0f},  // twice as wide, half as tall
      {1080, 960, 0.5f, 0.70710678f}, {1080, 960, 0.0f, 1.0f},                           // width only
      {1080, 960, 1.0f, 0.5f},                                                           // height only
      {1920, 1080, 0.5f, 1.0f},        // landscape: the two ratios cancel
      {1080, 2400, 0.5f, 1.1180340f},  // a tall phone: sqrt(1 * 2400 / 1920)
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CanvasScaler::Scale(ref, c.match, c.w, c.h), c.expect, 1e-5f) << c.w << "x" << c.h;
}

TEST_F(UiTest, CanvasCoversTheScreenAndCornersAreScreenPixels) {
  for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}, {1280, 720}}) {
    Screen::SetSize(w, h);
    // No frame runs in this test, so the canvas has to be told to take up the new screen size
    // before its scale is read.
    canvas_->UpdateRootRect();
    const float s = canvas_->scaleFactor();
    RectTransform* box = Node("Box");
    box->anchorMin = box->anchorMax = Vector2(1, 1);
    box->pivot = Vector2(1, 1);
    box->anchoredPosition = Vector2(-20, -30);
    box->sizeDelta = Vector2(200, 100);
    Vector3 c[4];
    // Corner 0 is bottom left and corner 2 is top right. At 540x960 with scale 0.5 the box spans x
    // 430..530 and y 895..945.
    box->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, w - 20 * s, 0.01f) << w;  // top-right corner, 20 units from the right edge
    EXPECT_NEAR(c[2].y, h - 30 * s, 0.01f) << h;
    EXPECT_NEAR(c[0].x, w - 220 * s, 0.01f);
    EXPECT_NEAR(c[0].y, h - 130 * s, 0.01f);
    // The box goes at once, since no later frame would clear it before the next screen size is
    // tried.
    Object::DestroyImmediate(box->gameObject());
  }
}

TEST_F(UiTest, RotationAndScaleOfTheTransformApplyAroundThePivot) {
  RectTransform* box = Node("Box");
  box->sizeDelta = Vector2(200, 100);
  box->transform()->set_localScale(Vector3(2, 2, 1));
  box->transform()->set_localEulerAngles(Vector3(0, 0, 90));
  Vector3 c[4];
  box->GetWorldCorners(c);
  const float s = canvas_->scaleFactor();  // 0.5 on 540x960
  // Centre of the screen is (270, 480); the 200x100 box doubled and turned a quarter turn.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  // The rotation changes which corner is leftmost or lowest, so the bounds are gathered from all
  // four instead of from fixed indices.
  for (auto& p : c)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // Doubled, the box is 400x200 units; the quarter turn makes it 200 wide and 400 tall, or 100x200
  // px. Its centre stays put because the pivot is in the middle.
  EXPECT_NEAR(maxX - minX, 200 * s, 0.01f);
  EXPECT_NEAR(maxY - minY, 400 * s, 0.01f);
  EXPECT_NEAR((minX + maxX) / 2, 270, 0.01f);
  EXPECT_NEAR((minY + maxY) / 2, 480, 0.01f);
}

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform* box = Node("Box");
  box->Stretch();
  // Setting one offset must leave the other edge alone. The insets then add up per axis: 10 + 30 =
  // 40 off the width and 20 + 40 = 60 off the height.
  box->set_offsetMin(Vector2(10, 20));
  box->set_offsetMax(Vector2(-30, -40));
  const Rect r = box->rect();
  const Vector2 size = canvas_->size();
  EXPECT_FLOAT_EQ(r.width, size.x - 40);
  EXPECT_FLOAT_EQ(r.height, size.y - 60);
  EXPECT_FLOAT_EQ(box->offsetMin().x, 10);
  EXPECT_FLOAT_EQ(box->offsetMax().y, -40);
}

// Three children in a 600 x 200 group.
class LayoutGroupTest : public UiTest {
 protected:
  RectTransform* group_ = nullptr;
  std::vector<RectTransform*> kids_;
  // The group type is given by name, so one builder serves every kind. Children are added in
  // order, and kids_ keeps that order for the position checks.
  void Build(const char* type, float w = 600, float h = 200) {
    group_ = Node("Group");
    group_->sizeDelta = Vector2(w, h);
    group_->gameObject()->AddComponent(type);
    for (int i = 0; i < 3; ++i) {
      kids_.push_back(Node("Child" + std::to_string(i), group_->transform()));
      kids_.back()->sizeDelta = Vector2(100, 50);
    }
  }
  // A child's rect in the group's space measured from the group's top-left corner.
  Rect FromTopLeft(RectTransform* c) {
    // Layout is rebuilt on every call, so a test can change a setting and measure again straight
    // away. The result has y growing downwards: in a 200 tall group with a centred pivot, a 50
    // tall child at local y 0 has its top at 100 - 25 = 75.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    c->SyncTransforms();
    const Rect g = group_->rect(), r = c->rect();
    const Vector3 p = c->transform()->localPosition();
    return Rect(p.x + r.x - g.x, g.yMax() - (p.y + r.yMax()), r.width, r.height);
  }
};

TEST_F(LayoutGroupTest, HorizontalRowWithPaddingSpacingAndAlignment) {
  Build("HorizontalLayoutGroup");
  auto* h = group_->GetComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 5, 5};
  h->spacing = 20;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->childAlignment = TextAnchor::MiddleCenter;
  // Row of 3 x 100 + 2 x 20 = 340 centred in 580: starts at 10 + 120.
  Rect r0 = FromTopLeft(kids_[0]), r2 = FromTopLeft(kids_[2]);
  EXPECT_FLOAT_EQ(r0.x, 130);
  EXPECT_FLOAT_EQ(r2.x, 130 + 240);
  EXPECT_FLOAT_EQ(r0.y, 5 + (190 - 50) / 2.0f);
  // Preferred size counts content and padding but not the free space: 340 + 20 across, and the
  // tallest child plus padding, 50 + 10, down.
  EXPECT_FLOAT_EQ(h->LayoutPreferredSize(0), 360);
  EXPECT_FLOAT_EQ(h->LayoutPreferredSize(1), 60);
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheRowByFlexibleSize) {
  Build("HorizontalLayoutGroup");
  auto* h = group_->GetComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = true;
  h->childForceExpandWidth = h->childForceExpandHeight = true;
  h->spacing = 0;
  auto* wide = kids_[1]->gameObject()->AddComponent<LayoutElement>();
  wide->preferredWidth = 200;  // keeps 200, the leftover 400 is shared 1:1:1 on top
  // The other two children ask for nothing, so they get only their share of 133.3. The wide one
  // gets 333.3, which puts the third child at 466.7.
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[0]).width, 400 / 3.0f);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[1]).width, 200 + 400 / 3.0f);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).x, 200 + 2 * 400 / 3.0f);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).height, 200);
}

TEST_F(LayoutGroupTest, VerticalColumnTopToBottomSkipsInactiveAndIgnored) {
  Build("VerticalLayoutGroup");
  auto* v = group_->GetComponent<VerticalLayoutGroup>();
  // Without this the children would share the spare height and no longer stack at 50 plus spacing.
  v->childForceExpandHeight = false;
  v->spacing = 10;
  v->padding.top = 8;
  // An inactive child takes up neither height nor spacing, so the second child moves to the top
  // padding.
  kids_[0]->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[1]).y, 8);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).y, 8 + 50 + 10);
  kids_[1]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).y, 8);
}

TEST_F(LayoutGroupTest, GridFillsRowsWithFixedColumns) {
  Build("GridLayoutGroup", 400, 400);
  auto* g = group_->GetComponent<GridLayoutGroup>();
  g->cellSize = Vector2(80, 60);
  g->spacing = Vector2(10, 20);
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  // The second cell starts after one cell and one gap, 80 + 10. The third wraps to the next row at
  // 60 + 20 = 80. Cells override the children's own 100x50 size.
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[1]).x, 90);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).x, 0);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).y, 80);
  EXPECT_FLOAT_EQ(FromTopLeft(kids_[2]).width, 80);
  // Three children in two columns need two rows: 2 * 60 + 20 = 140.
  EXPECT_FLOAT_EQ(g->LayoutPreferredSize(1), 140);
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsTheGroupToItsChildren) {
  Build("VerticalLayoutGroup");
  auto* v = group_->GetComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->spacing = 5;
  v->padding = {0, 0, 10, 10};
  auto* fit = group_->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
  // The sum is 180, so the fitter replaces the height of 200 that Build gave the group.
  EXPECT_FLOAT_EQ(group_->rect().height, 10 + 3 * 50 + 2 * 5 + 10);
  EXPECT_FLOAT_EQ(group_->rect().width, 600);  // horizontal left unconstrained
}

}  // namespace
}  // namespace engine
