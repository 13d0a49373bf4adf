/*
 * Checks on a live GL context that UI textures get the minification filter of the current quality
 * level and mip levels that match their pixels. Both tests show a 128x128 texture through an
 * Image, change something, tick the engine and then ask GL what the texture now holds.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiAll.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/engine/ui/UiOverBlackScreen.h"

using namespace engine;

namespace {

// Leaves the texture bound, which the later read of its pixels relies on.
int MinFilter(Texture2D& t) {
  GLint filter = 0;
  glBindTexture(GL_TEXTURE_2D, t.glHandle());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  return filter;
}

}  // namespace

TEST(UiMipFilterGlTest, AtlasPicturesFollowTheQualityLevelWhenItChanges) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  UiSystem::Install(e);
  auto atlas = std::make_shared<Texture2D>(128, 128);
  atlas->Apply();
  engine::testing::StretchedUiOverBlack()->AddComponent<Image>()->sprite = Sprites::WholeTexture(atlas, "atlas");
  const struct {
    QualityLevel level;
    int filter;
  } steps[] = {{QualityLevel::Low, GL_LINEAR_MIPMAP_NEAREST},
               {QualityLevel::High, GL_LINEAR_MIPMAP_LINEAR},
               {QualityLevel::Low, GL_LINEAR_MIPMAP_NEAREST}};
  // The same texture goes through all the steps. Returning to Low shows that the filter is set
  // again on each change, not just the first time.
  for (const auto& step : steps) {
    renderer->SetQuality(RenderQuality::For(step.level));
    e.Tick(0.02f);
    EXPECT_EQ(MinFilter(*atlas), step.filter) << QualityLevelName(step.level);
  }
}

// A picture drawn into after it was first shown (the minimap clearing a fallen building) uploads
// its full level again, which resets the filter and leaves the old smaller levels behind.
TEST(UiMipFilterGlTest, APictureChangedAfterItWasShownGetsItsNewLevelsAndFilter) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  UiSystem::Install(e);
  renderer->SetQuality(RenderQuality::For(QualityLevel::Low));
  auto picture = std::make_shared<Texture2D>(128, 128);
  auto fill = [&](const Color& c) {
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) picture->SetPixel(x, y, c);
    picture->Apply();
  };
  fill(Color::red);
  engine::testing::StretchedUiOverBlack()->AddComponent<Image>()->sprite = Sprites::WholeTexture(picture, "map");
  e.Tick(0.02f);
  fill(Color::green);
  e.Tick(0.02f);
  EXPECT_EQ(MinFilter(*picture), GL_LINEAR_MIPMAP_NEAREST);
  // Level 1 of a 128x128 texture is 64x64, with four bytes per pixel.
  uint8_t level1[64 * 64 * 4] = {};
  // Reads the texture that MinFilter has just bound. The picture is one flat colour, so its first
  // pixel is enough to tell old levels from new ones.
  glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
  EXPECT_EQ(level1[0], 0) << "red of the old picture";
  EXPECT_EQ(level1[1], 255) << "green of the new one";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
