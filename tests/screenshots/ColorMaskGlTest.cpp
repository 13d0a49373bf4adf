/*
 * Draws a ColorMask over a white image and reads single pixels back to see which part took the
 * fill colour. DrawMasked builds a new engine and screen for each combination of flags, so no case
 * sees another's state. The test tries all four fill directions without the background fill, then
 * one with it.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiAll.h"
#include "game/ui/kit/ColorMask.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/engine/ui/UiOverBlackScreen.h"

using namespace engine;

namespace {

// A white image over a black screen with a red colour mask over a quarter of it.
std::vector<uint8_t> DrawMasked(bool vertical, bool reverse, bool bgFill, int& w, int& h) {
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  UiSystem::Install(e);
  GameObject* go = engine::testing::StretchedUiOverBlack();
  go->AddComponent<Image>();
  auto* mask = go->AddComponent<ColorMask>();
  mask->set_color(Color(1, 0, 0, 1));
  mask->set_progress(0.25f);
  mask->set_vertical(vertical);
  mask->set_reverse(reverse);
  mask->set_bgFill(bgFill);
  // The mask is configured before this single tick, so the captured frame already shows the
  // settings.
  e.Tick(0.02f);
  return renderer->Capture(w, h);
}

bool Red(const engine::testing::Rgb& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool White(const engine::testing::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST(ColorMaskGlTest, TheFillColourCoversItsShareFromTheChosenEnd) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  struct Case {
    bool vertical, reverse;
    int filledX, filledY, plainX, plainY;  // pixels, origin bottom-left
    const char* what;
  };
  // A quarter of 64 pixels is 16. From the left that fills x 0 to 15, so x 4 is red and x 40 stays
  // white; from the top it fills y 48 to 63, because y counts upward.
  const Case cases[] = {
      {false, false, 4, 32, 40, 32, "from the left"},
      {false, true, 60, 32, 24, 32, "from the right"},
      {true, false, 32, 60, 32, 24, "from the top"},
      {true, true, 32, 4, 32, 40, "from the bottom"},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    const auto px = DrawMasked(c.vertical, c.reverse, false, w, h);
    ASSERT_EQ(w, 64);
    EXPECT_TRUE(Red(engine::testing::PixelAt(px, w, c.filledX, c.filledY))) << c.what;
    EXPECT_TRUE(White(engine::testing::PixelAt(px, w, c.plainX, c.plainY))) << c.what << ": the picture itself";
  }
  int w = 0, h = 0;
  const auto faint = DrawMasked(false, false, true, w, h);
  // The same spot stayed white in the first case, so only the background fill can have tinted it.
  const auto bg = engine::testing::PixelAt(faint, w, 40, 32);
  EXPECT_FALSE(White(bg)) << "with the background fill the rest is a faint fill colour";
  EXPECT_GT(bg.r, bg.g + 30);
}

}  // namespace
