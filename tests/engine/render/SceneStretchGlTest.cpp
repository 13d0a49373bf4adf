#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

// A checker of one-texel squares fills the view: every texel edge shows in the stretched picture,
// so a sampling half a pixel off, or a nearest filter, differs from the blit almost everywhere.
void MakeCheckerWall() {
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->backgroundColor = Color::black;
  auto tex = std::make_shared<Texture2D>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color(0.9f, 0.2f, 0.1f) : Color(0.1f, 0.6f, 0.95f));
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  auto mat = Material::CreateUnlit(Color::white);
  mat->SetTexture("_MainTex", tex);
  auto* r = GameObject::Create("Wall")->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(Vector3(5, 5, 0.1f));
  r->sharedMaterial = mat;
}

}  // namespace

TEST(SceneStretchGlTest, TheStretchDrawnWithOurProgramEqualsTheDriversLinearBlit) {
  TAGALONG_REQUIRE_GL(gl, 90, 70);  // sizes the smaller view does not divide evenly
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  MakeCheckerWall();
  for (float scale : {0.75f, 0.5f}) {
    RenderQuality q = RenderQuality::For(QualityLevel::Low);
    q.msaaSamples = 0;
    q.renderScale = scale;
    renderer->SetQuality(q);
    auto draw = [&](Renderer::StretchMode mode) {
      renderer->SetStretchMode(mode);
      e.Tick(0.02f);
      int w = 0, h = 0;
      return renderer->Capture(w, h);
    };
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto blit = draw(Renderer::StretchMode::Blit);
    const auto drawn = draw(Renderer::StretchMode::Draw);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "scale " << scale;
    ASSERT_EQ(drawn.size(), blit.size());
    int worst = 0, mixed = 0;
    for (size_t i = 0; i < drawn.size(); i += 4) {
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(drawn[i + c] - blit[i + c]));
      // A blend of both checker colours: the picture really was stretched with filtering.
      if (blit[i] > 60 && blit[i] < 200) ++mixed;
    }
    EXPECT_GT(mixed, static_cast<int>(drawn.size() / 4 / 4)) << "scale " << scale;
    EXPECT_LE(worst, 2) << "scale " << scale;
  }
}
