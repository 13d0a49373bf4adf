/*
 * Renders one masked image into a small GL target and reads single pixels back, once with the mask
 * as a reveal and once as a hole. Each draw builds its own engine, ticks it once and captures the
 * result, so the two pictures share only the GL context.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiAll.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/engine/ui/UiOverBlackScreen.h"

using namespace engine;

namespace {

// A white image over a black screen, masked by "UI/CircleMask" around its centre.
std::vector<uint8_t> DrawMasked(float invert, int& w, int& h) {
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  UiSystem::Install(e);
  GameObject* go = engine::testing::StretchedUiOverBlack();
  auto* image = go->AddComponent<Image>();
  image->materialName = "UI/CircleMask";
  image->materialFloats = {{"_Width", 0.5f}, {"_Height", 0.5f}, {"_LengthRate", 0.5f}, {"_Invert", invert}};
  e.Tick(0.02f);
  return renderer->Capture(w, h);
}

TEST(CircleMaskGlTest, InvertTurnsTheRevealIntoAHole) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  int w = 0, h = 0;
  const auto reveal = DrawMasked(0.0f, w, h);
  ASSERT_EQ(w, 64);
  EXPECT_GT(engine::testing::PixelAt(reveal, w, 32, 32).r, 200) << "inside shows";
  // Pixel (2, 2) is 30 px from the centre on both axes, about 42 px away in all.
  EXPECT_LT(engine::testing::PixelAt(reveal, w, 2, 2).r, 40) << "the corner is masked";
  const auto hole = DrawMasked(1.0f, w, h);
  EXPECT_LT(engine::testing::PixelAt(hole, w, 32, 32).r, 40) << "the centre is a hole";
  EXPECT_GT(engine::testing::PixelAt(hole, w, 2, 2).r, 200) << "outside shows";
}

}  // namespace
