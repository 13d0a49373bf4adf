#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/App.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAll.h"
#include "game/flow/GameSave.h"
#include "game/ui/home/UIPlayerRankBar.h"
#include "game/ui/home/UIPopRankUp.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Shot {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // Channel values at a screen point (origin bottom-left, as the UI's corners are).
  std::array<int, 3> At(const Vector2& p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, h - 1);  // rows come bottom first
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

Vector2 Inside(Transform* t, float fx, float fy) {
  Vector3 c[4];
  t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
  return Vector2(c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy);
}

class RankScreensScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY (run under scripts/run-xvfb)";
    AppOptions ao;
    ao.headless = true;
    ao.offscreenGL = true;
    ao.width = kWidth;
    ao.height = kHeight;
    ao.msaa = false;
    ASSERT_TRUE(App::Init(ao));
    if (!App::glContext()) {
      App::Shutdown();
      GTEST_SKIP() << "no GL context";
    }
    Screen::SetSize(App::drawableWidth(), App::drawableHeight());
    Time::Reset();
    engine_ = std::make_unique<Engine>();
    renderer_ = Renderer::Install(*engine_);
    TweenManager::Install(*engine_);
    UiSystem::Install(*engine_);
  }
  void TearDown() override {
    if (!engine_) return;
    engine_.reset();
    App::Shutdown();
  }
  // The game's UI root with its HUD put away, a sky behind and the rank bar in a slot at the top,
  // as the home screen has it.
  void BuildHome() {
    root_ = Instantiate(Resources::LoadPrefab("ui/UIRoot"));
    ASSERT_NE(root_, nullptr);
    if (Transform* hud = root_->transform()->Find("UIGameMain")) hud->gameObject()->SetActive(false);
    // The root's own home screen (with a bar of its own) gives way to the bar under test.
    if (Transform* home = root_->transform()->Find("UIHome")) home->gameObject()->SetActive(false);
    GameObject* sky = CreateUiObject("Sky", root_->transform());
    sky->GetComponent<RectTransform>()->Stretch();
    sky->AddComponent<Image>()->color = Color(0.42f, 0.72f, 0.93f, 1.0f);
    sky->transform()->SetAsFirstSibling();
    GameObject* slot = CreateUiObject("RankBarSlot", root_->transform());
    auto* rect = slot->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = Vector2(0.5f, 1.0f);
    rect->anchoredPosition = Vector2(0.0f, -30.0f);
    rect->sizeDelta = Vector2(1000.0f, 190.0f);
    slot->transform()->SetSiblingIndex(1);
    bar_ = Instantiate(Resources::LoadPrefab("ui/UIPlayerRankBar"), slot->transform());
    ASSERT_NE(bar_, nullptr);
  }
  Shot CaptureAt(const std::string& name, double atTime) {
    const std::filesystem::path out =
        std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / (name + ".png");
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    renderer_->RequestCapture(out.string(), atTime);
    for (int f = 0; f < 600 && !renderer_->captureDone(); ++f) engine_->Tick(1.0f / 60.0f);
    Shot s;
    EXPECT_TRUE(renderer_->captureSucceeded()) << name;
    std::string error;
    s.px = ReadImageRgba(out.string(), s.w, s.h, error);
    EXPECT_EQ(s.w, kWidth) << error;
    return s;
  }

  std::unique_ptr<Engine> engine_;
  Renderer* renderer_ = nullptr;
  GameObject* root_ = nullptr;
  GameObject* bar_ = nullptr;
};

TEST_F(RankScreensScreenshot, TheBarFillsWithStarsAndTheRankUpWindowSlidesToTheNewRank) {
  GameSave::Data() = GameSave::SaveData();
  GameSave::Data().exp = 30;
  GameSave::Data().expAdd = 20;
  BuildHome();
  Transform* bar = bar_->transform()->Find("Bar");
  ASSERT_NE(bar, nullptr);

  // Stars on their ring below the bar; the fill of the old 30 of 40 under way.
  Shot stars = CaptureAt("rank_bar_stars", 0.4);
  const auto star = stars.At(Inside(bar_->transform()->Find("Stars"), 0.5f, 0.5f) + Vector2(0.0f, 42.0f));
  EXPECT_GT(star[0], 200) << "a yellow star straight above the burst's centre";
  EXPECT_LT(star[2], 150);

  // The second fill, with the pending 20, at its height: 50 of 40 fills the bar to its end.
  Shot full = CaptureAt("rank_bar_filling", 1.4);
  const auto end = full.At(Inside(bar, 0.97f, 0.5f));
  EXPECT_GT(end[0], 220) << "gold fill at the right end of the bar";
  EXPECT_LT(end[2], 160);

  // The rank-up window opens at 3 s, after the icon pop and the refill to 10 of 80.
  Shot mid = CaptureAt("rank_up_sliding", 4.25);
  auto* window = root_->GetComponentInChildren<UIPopRankUp>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->rankTextOld->text, "RANK 1");
  EXPECT_EQ(window->rankTextNew->text, "RANK 2");
  const auto dimmed = mid.At(Vector2(6.0f, 6.0f));
  EXPECT_LT(dimmed[2], 140) << "the sky behind the window is dimmed";

  Shot done = CaptureAt("rank_up_done", 5.0);
  const auto caption = done.At(Inside(window->rankTextNew->transform(), 0.5f, 0.5f));
  const auto band = done.At(Inside(window->rankTextNew->transform(), 0.02f, 0.5f));
  EXPECT_GT(band[0], 220) << "the gold band behind the caption";
  EXPECT_LT(band[2], 120);
  EXPECT_NE(caption, band) << "the new caption is written over the band";
}

}  // namespace
