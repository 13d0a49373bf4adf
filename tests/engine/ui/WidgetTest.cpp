/*
 * Drives the UI widgets through small object trees and reads back rects, sprite names, warning
 * counts and batch numbers. RecyclingListTest adds a scroll view with one row template to the
 * UiTest base and records the indices its bind callback receives; the other tests build what they
 * need with Node(). Layout and drawing advance only when a test asks for it, through Frame(),
 * UpdateRange() or ui_->Build(), so the checks follow such a call or a setter. Warning counts are
 * compared with a value taken beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

// The list sits on the view beside its ScrollRect, and the row template is a child of the content.
// The content therefore holds the template plus the copies the list makes of it.
class RecyclingListTest : public UiTest {
 protected:
  ScrollRect* scroll_ = nullptr;
  RecyclingList* list_ = nullptr;
  RectTransform* content_ = nullptr;
  // Indices in the order bind received them. A test clears it before a step to see that step's
  // binds alone.
  std::vector<int> binds_;

  void SetUp() override {
    UiTest::SetUp();
    RectTransform* view = Node("List");
    view->sizeDelta = Vector2(600, 500);  // five rows of 100 in view
    view->gameObject()->AddComponent<RectMask2D>();
    scroll_ = view->gameObject()->AddComponent<ScrollRect>();
    scroll_->inertia = false;
    content_ = Node("Content", view->transform());
    // Anchors and pivot lie on the top edge, so the content grows downwards and a positive
    // anchoredPosition.y is the distance scrolled down the list.
    content_->anchorMin = Vector2(0, 1);
    content_->anchorMax = Vector2(1, 1);
    content_->pivot = Vector2(0.5f, 1);
    content_->sizeDelta = Vector2(0, 0);
    scroll_->content = content_;
    RectTransform* row = Node("Row", content_->transform());
    row->anchorMin = Vector2(0, 1);
    row->anchorMax = Vector2(1, 1);
    row->sizeDelta = Vector2(0, 100);
    row->gameObject()->AddComponent<Image>();
    list_ = view->gameObject()->AddComponent<RecyclingList>();
    list_->itemTemplate = row;
    list_->itemSize = 100;
    list_->bind = [this](int i, RectTransform*) { binds_.push_back(i); };
  }
};

// The view covers 500 units, so at scroll 0 rows 0 to 4 fill it and row 5 is the extra one. At 250
// it spans 250 to 750, which touches rows 2 to 7, and row 8 is added.
TEST_F(RecyclingListTest, BindsTheVisibleRangePlusOneAndReusesItems) {
  list_->SetCount(50);
  EXPECT_FLOAT_EQ(content_->rect().height, 5000);
  EXPECT_EQ(list_->shownIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(binds_, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  struct Case {
    float scroll;  // content moved up by this many units
    std::vector<int> shown;
  } cases[] = {
      {250, {2, 3, 4, 5, 6, 7, 8}},  // rows 2 to 7 reach into the view
      {260, {2, 3, 4, 5, 6, 7, 8}},
      {4500, {45, 46, 47, 48, 49}},  // the end: nothing past the last row
      {0, {0, 1, 2, 3, 4, 5}},
  };
  size_t copies = 0;
  for (const auto& c : cases) {
    binds_.clear();
    // Taken before the move, because a row that stays in range must not bind again. From 0 to 250
    // rows 2 to 5 stay and 6, 7 and 8 bind; from 250 to 260 nothing binds.
    const std::vector<int> before = list_->shownIndices();
    content_->anchoredPosition.y = c.scroll;
    list_->UpdateRange();
    EXPECT_EQ(list_->shownIndices(), c.shown) << c.scroll;
    std::set<int> expectBound;
    for (int i : c.shown)
      if (std::find(before.begin(), before.end(), i) == before.end()) expectBound.insert(i);
    EXPECT_EQ(std::set<int>(binds_.begin(), binds_.end()), expectBound)
        << "only newly shown rows bind, at " << c.scroll;
    // The template is a child of the content too, hence the minus one.
    copies = std::max(copies, content_->transform()->children().size() - 1);
  }
  EXPECT_LE(copies, 8u) << "a handful of copies serve 50 rows";
  // The last case scrolled back to 0, so row 3 is in range and has an item.
  RectTransform* item = list_->ItemFor(3);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->anchoredPosition.y, -300 - 50) << "row 3 sits 300 below the top (pivot in the middle)";
}

TEST_F(RecyclingListTest, ScrollingWithTheWheelMovesTheRange) {
  list_->SetCount(50);
  binds_.clear();
  Input::InjectPointerMove({270, 480});
  Input::InjectScroll({0, -5});  // towards the user: further down the list
  // The scroll is injected once but two frames run, so the exact offset below also shows that the
  // second frame does not apply it again.
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 5 * scroll_->scrollSensitivity);
  // With rows of 100, a first row of 2 means an offset from 200 to just under 300.
  EXPECT_EQ(list_->shownIndices().front(), 2);
}

// The clamped index takes the place of the star in atlasName: 99 is cut to indexMax and gives
// rank_15, and -4 gives rank_0.
TEST_F(UiTest, AtlasFrameClampsShowsTheDefaultAndResizes) {
  RectTransform* rt = Node("Rank");
  auto* frame = rt->gameObject()->AddComponent<UIAtlasFrame>();
  frame->atlasName = "ranks/rank_*";
  frame->indexMax = 15;
  struct Case {
    int set, expectIndex;
    const char* expectSprite;
  } cases[] = {{3, 3, "ranks/rank_3"}, {99, 15, "ranks/rank_15"}, {-4, 0, "ranks/rank_0"}};
  for (const auto& c : cases) {
    frame->set_index(c.set);
    EXPECT_EQ(frame->index(), c.expectIndex);
    ASSERT_TRUE(frame->sprite);
    EXPECT_EQ(frame->sprite->name, c.expectSprite);
    EXPECT_FLOAT_EQ(rt->rect().width, frame->sprite->rect.width) << "native size";
  }
  const int warnings = Log::Count(LogLevel::Warning);
  frame->atlasName = "ranks/medal_*";  // no such frames
  // Index 7 is within indexMax, yet it falls back to 0 along with the default sprite, because the
  // pattern matches no frame.
  frame->set_index(7);
  EXPECT_EQ(frame->index(), 0);
  EXPECT_EQ(frame->sprite, Sprites::Default());
  EXPECT_EQ(frame->sprite->name, "ui/default");
  EXPECT_FLOAT_EQ(rt->rect().width, 64);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
}

// With two sprites the highest index is 1, so 5 ends there. Setting an index resizes the rect to
// the sprite until lockedSize is set; after that the sprite changes but the width stays at 50.
TEST_F(UiTest, FrameIndexClampsAndLockedSizeKeepsTheRect) {
  RectTransform* rt = Node("Toggle");
  rt->sizeDelta = Vector2(10, 10);
  auto* fi = rt->gameObject()->AddComponent<UIFrameIndex>();
  fi->sprites = {Sprites::Get("ui/btn_green"), Sprites::Get("ui/btn_round")};
  fi->set_index(5);
  EXPECT_EQ(fi->index(), 1);
  EXPECT_EQ(fi->sprite->name, "ui/btn_round");
  EXPECT_FLOAT_EQ(rt->rect().width, 160);
  fi->lockedSize = true;
  rt->sizeDelta = Vector2(50, 50);
  fi->set_index(-1);
  EXPECT_EQ(fi->sprite->name, "ui/btn_green");
  EXPECT_FLOAT_EQ(rt->rect().width, 50);
}

TEST_F(UiTest, MissingSpritesFallBackWithOneLogLine) {
  const int warnings = Log::Count(LogLevel::Warning);
  SpritePtr a = Sprites::Get("ui/no_such_frame");
  SpritePtr b = Sprites::Get("ui/no_such_frame");
  SpritePtr c = Sprites::Get("nowhere/at_all");
  EXPECT_EQ(a, Sprites::Default());
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, a);
  // Three lookups of two distinct names: the repeated name adds no second warning.
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 2) << "once per missing name";
  const SpritePtr green = Sprites::Get("ui/btn_green");
  ASSERT_TRUE(green);
  EXPECT_FLOAT_EQ(green->rect.width, 192);
  EXPECT_FLOAT_EQ(green->border.x, 36);
  EXPECT_FLOAT_EQ(green->border.y, 44);
  EXPECT_GT(green->uv.z, green->uv.x);
}

TEST_F(UiTest, AnAtlasMissingUnderAnotherAssetsRootIsFoundOnceTheRootIsBack) {
  const std::filesystem::path saved = Resources::Root();
  const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "no_atlases";
  std::filesystem::create_directories(empty);
  Resources::SetRoot(empty);
  // Find() reports a miss as null, whereas Get() hands out the default sprite.
  EXPECT_EQ(Sprites::Find("icons/icon_coin"), nullptr);
  Resources::SetRoot(saved);
  EXPECT_NE(Sprites::Find("icons/icon_coin"), nullptr) << "the miss was remembered for the other root only";
}

TEST_F(UiTest, BatchingKeepsSpritesAndTextInFewDrawsAndCanvasGroupsFade) {
  for (int i = 0; i < 20; ++i) {
    RectTransform* rt = Node("Button" + std::to_string(i));
    rt->gameObject()->AddComponent<Image>()->sprite = Sprites::Get(i % 2 ? "ui/btn_green" : "icons/icon_coin");
    RectTransform* label = Node("Label", rt->transform());
    label->gameObject()->AddComponent<Text>()->text = "Go " + std::to_string(i);
  }
  ui_->Build();
  EXPECT_EQ(ui_->stats().batches, 1) << "two atlases, the glyph atlas and nothing else fit one batch";
  RectTransform* masked = Node("Minimap");
  auto* img = masked->gameObject()->AddComponent<Image>();
  img->materialName = "UI/CircleMask";
  ui_->Build();
  EXPECT_EQ(ui_->stats().batches, 2) << "a custom material starts a batch";

  auto* group = Node("Faded")->gameObject();
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* inner = Node("Inner", group->transform());
  auto* innerImg = inner->gameObject()->AddComponent<Image>();
  innerImg->color = Color(1, 1, 1, 0.5f);
  ui_->Build();
  // Inner is the last node created and its vertices end the buffer. 0.25 of 255 is 63.75, so the
  // tolerance of 1 accepts either rounding.
  const UiVertex& last = ui_->batcher().vertices().back();
  EXPECT_NEAR(last.color.a, 64, 1) << "0.5 x 0.5 alpha";
}

}  // namespace
}  // namespace engine
