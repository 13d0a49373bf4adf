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
  for (const auto& step : steps) {
    renderer->SetQuality(RenderQuality::For(step.level));
    e.Tick(0.02f);
    EXPECT_EQ(MinFilter(*atlas), step.filter) << QualityLevelName(step.level);
  }
}
