/*
 * Draws small scenes through a real GL context and judges the renderer by the pixels that come
 * back. The tests install a renderer on a fresh Engine, build a camera and objects, run a Tick to
 * draw a frame, then read the screen with Capture or a texture with ReadPixels. Quality settings
 * have to be set before the Tick whose picture is measured. Batching, the broken-shader fallback,
 * render textures and PNG files, multisampling, the scaled-down view and late presentation are
 * covered this way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

using engine::testing::PixelAt;
using engine::testing::Rgb;

// A camera looking at a box straight ahead, and a sun over the left shoulder.
Camera* MakeScene(const std::shared_ptr<Material>& boxMaterial) {
  auto* cam = engine::testing::CameraBeforeOrigin();
  // Pure blue has no red in it, so the red channel of one pixel tells a box from the background.
  cam->backgroundColor = Color(0, 0, 1);
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(30, 20, 0));
  sun->AddComponent<Light>();
  auto* box = GameObject::Create("Box");
  auto* r = box->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(Vector3(2, 2, 2));
  r->sharedMaterial = boxMaterial;
  return cam;
}

}  // namespace

TEST(RendererGlTest, DrawsLitBoxesAndCountsOneInstancedCallPerBatch) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  MakeScene(Material::CreateLit(Color(1.0f, 0.5f, 0.25f)));
  // Four more boxes of the same mesh and material, off to the sides: still one draw.
  auto mesh = MeshRenderer::all()[0]->mesh;
  auto mat = MeshRenderer::all()[0]->sharedMaterial;
  for (int i = 0; i < 4; ++i) {
    auto* go = GameObject::Create("More");
    // Gives (-3, -2), (-3, 2), (3, -2) and (3, 2) in x and y, which leaves the middle of the
    // picture to the first box.
    go->transform()->set_position(Vector3(i < 2 ? -3.0f : 3.0f, i % 2 ? 2.0f : -2.0f, 4));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = mat;
  }
  e.Tick(0.02f);
  int w = 0, h = 0;
  const auto px = renderer->Capture(w, h);
  ASSERT_EQ(w, 64);
  const Rgb centre = PixelAt(px, w, 32, 32), corner = PixelAt(px, w, 1, 62);
  EXPECT_LT(corner.r, 10);
  EXPECT_GT(corner.b, 245) << "background colour around the box";
  // The lit face keeps the material's hue: red over green over blue.
  EXPECT_GT(centre.r, centre.g);
  EXPECT_GT(centre.g, centre.b);
  EXPECT_GT(centre.r, 120);
  // The box from MakeScene plus the four added here make five instances. They have to share the
  // same mesh and material, as they do above, for one call to draw them all.
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().instances, 5);
}

TEST(RendererGlTest, ShaderCompileFailureLogsTheFileAndDrawsMagenta) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "tagalong-render-badshader";
  fs::create_directories(root / "shaders");
  std::ofstream(root / "shaders" / "broken.vert")
      << "layout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
  std::ofstream(root / "shaders" / "broken.frag")
      << "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0) + undefinedThing; }\n";
  // The root points at the temporary folder just for the lookup of the broken shader, then goes
  // back, so whatever is looked up afterwards comes from the usual place.
  const fs::path savedRoot = Resources::Root();
  Resources::SetRoot(root);
  auto broken = Shader::Find("broken");
  Resources::SetRoot(savedRoot);

  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  MakeScene(std::make_shared<Material>(broken));
  std::vector<std::string> errors;
  // Set after Shader::Find, so the error expected below has to be logged while the frame is drawn.
  // The lambda holds a reference to the local vector and is removed before the assertions: a
  // failed ASSERT returns at once and would leave the log calling into a dead vector.
  Log::SetListener([&](const LogLine& l) {
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  });
  e.Tick(0.02f);
  Log::SetListener(nullptr);
  EXPECT_TRUE(broken->failed());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("broken.frag"), std::string::npos) << errors[0];
  int w = 0, h = 0;
  const auto px = renderer->Capture(w, h);
  const Rgb centre = PixelAt(px, w, 32, 32);
  // The exact values matter: the blue background would pass on green and blue but fail on red.
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 255);
  fs::remove_all(root);
}

TEST(RendererGlTest, CamerasDrawIntoRenderTexturesAndCaptureThemAsPng) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  // The tint is strongly red, 1.0 against 0.2, so near-equal channels show that the grey
  // conversion ran. The blue background would fail the same comparison.
  Camera* cam = MakeScene(Material::CreateGrayscale(Color(1.0f, 0.2f, 0.2f), 1.0f));
  RenderTexture target(32, 16);
  // The picture goes to the 32x16 texture instead of the 64x64 screen, which makes (16, 8) the
  // middle pixel below.
  cam->targetTexture = &target;
  e.Tick(0.02f);
  const auto px = target.ReadPixels();
  const Rgb centre = PixelAt(px, 32, 16, 8);
  EXPECT_NEAR(centre.r, centre.g, 2) << "_GrayScaler 1 draws grey";
  EXPECT_NEAR(centre.g, centre.b, 2);
  EXPECT_GT(centre.r, 40);

  // The PNG holds exactly what the texture holds, top row first as image files expect.
  const std::string file = (std::filesystem::temp_directory_path() / "tagalong-rt-capture.png").string();
  ASSERT_TRUE(Renderer::CaptureToFile(target, file));
  int w = 0, h = 0;
  std::string error;
  auto decoded = ReadImageRgba(file, w, h, error);  // decodes bottom row first, like GL
  ASSERT_EQ(w, 32) << error;
  ASSERT_EQ(h, 16);
  // Steps over whole RGBA pixels and compares the red byte of each. The printed number counts
  // along the rows: i = 132 is pixel 33, the second pixel of the second row at 32 pixels a row.
  for (size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(decoded[i], px[i]) << "pixel " << i / 4;
  std::filesystem::remove(file);
}

TEST(RendererGlTest, HighQualitySmoothsEdgesInItsOwnBufferAndMediumDrawsThemHard) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->backgroundColor = Color::black;
  auto* box = GameObject::Create("Tilted");
  box->transform()->set_eulerAngles(Vector3(0, 0, 20));  // slanted edges cross pixels part-way
  auto* r = box->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(Vector3(3, 3, 0.1f));
  r->sharedMaterial = Material::CreateUnlit(Color::white);
  // Pixels neither background nor box: only a multisampled edge makes them.
  auto partlyCovered = [&] {
    // With a white box on black, a plain average of four samples gives about 64, 128 or 191 on an
    // edge, all inside the 20 to 235 window. Fully covered and empty pixels fall outside it.
    int w = 0, h = 0;
    const auto px = renderer->Capture(w, h);
    int between = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (const int v = PixelAt(px, w, x, y).r; v > 20 && v < 235) ++between;
    return between;
  };
  // Medium comes round again after High to show that the switch works both ways and no
  // multisampling is left over on the same renderer.
  for (QualityLevel level : {QualityLevel::Medium, QualityLevel::High, QualityLevel::Medium}) {
    renderer->SetQuality(RenderQuality::For(level));
    e.Tick(0.02f);
    if (level == QualityLevel::High)
      EXPECT_GT(partlyCovered(), 20) << "the resolved 4x samples soften the slanted edges";
    else
      EXPECT_EQ(partlyCovered(), 0) << "without multisampling every pixel is box or background";
  }
}

TEST(RendererGlTest, LowDrawsTheViewSmallerAndStretchesItOverTheWholeScreen) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->backgroundColor = Color::black;
  auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(Vector3(2, 2, 0.1f));
  r->sharedMaterial = Material::CreateUnlit(Color::white);
  // Columns the box covers along the middle row, and whether the corners show the background.
  struct Look {
    int first = -1, last = -1;
    bool cornersClear = true;
  };
  auto look = [&](QualityLevel level) {
    RenderQuality q = RenderQuality::For(level);
    // Both levels are drawn without multisampling, so softened edges cannot shift the measured
    // columns.
    q.msaaSamples = 0;
    renderer->SetQuality(q);
    e.Tick(0.02f);
    int w = 0, h = 0;
    const auto px = renderer->Capture(w, h);
    Look l;
    // The comma joins both assignments under the one if: last moves on with every bright column,
    // first is set once. Bright columns 20 to 43 give first = 20 and last = 43; with no bright
    // column both stay -1, which the check on full.first below rejects.
    for (int x = 0; x < w; ++x)
      if (PixelAt(px, w, x, h / 2).r > 128) l.last = x, l.first = l.first < 0 ? x : l.first;
    for (int x : {0, w - 1})
      for (int y : {0, h - 1}) l.cornersClear = l.cornersClear && PixelAt(px, w, x, y).r < 20;
    return l;
  };
  const Look full = look(QualityLevel::High), small = look(QualityLevel::Low);
  // Without a scale below 1 the two pictures would be drawn alike and the comparison would prove
  // nothing.
  ASSERT_LT(RenderQuality::For(QualityLevel::Low).renderScale, 1.0f);
  // The margin makes a missing stretch visible. At half scale, a box starting at column 20 would
  // start near column 10 if the small view were left in a corner, far beyond the tolerance of 2.
  ASSERT_GT(full.first, 4) << "the box sits inside the view";
  EXPECT_NEAR(small.first, full.first, 2) << "the smaller view is stretched back to the screen, not drawn in a corner";
  EXPECT_NEAR(small.last, full.last, 2);
  EXPECT_TRUE(small.cornersClear);
}

TEST(RendererGlTest, ASoftwareRasteriserShowsEachEndedFrameJustBeforeTheNextIsDrawn) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  if (!IsSoftwareRenderer(renderer->driverName())) GTEST_SKIP() << "needs a software rasteriser";
  MakeScene(Material::CreateLit(Color(1.0f, 0.5f, 0.25f)));
  int shown = 0;
  // Registers the callback that shows a frame. The return value is asserted because the counts
  // below mean nothing unless the renderer accepts late presenting, and the skip above leaves only
  // software drivers to reach this point.
  ASSERT_TRUE(renderer->PresentLate([&] { ++shown; }));
  e.Tick(0.02f);
  EXPECT_EQ(shown, 0) << "nothing ended yet";
  renderer->EndFrame();
  EXPECT_EQ(shown, 0) << "ending a frame only hands it to the driver";
  // This Tick finds the frame ended above and shows it before drawing its own. The next Tick has
  // no EndFrame before it, so there is nothing new to show and the count stays at 1.
  e.Tick(0.02f);
  EXPECT_EQ(shown, 1);
  e.Tick(0.02f);
  EXPECT_EQ(shown, 1) << "a frame is shown once";
  // The frame drawn after showing the last one is whole.
  int w = 0, h = 0;
  const auto px = renderer->Capture(w, h);
  EXPECT_GT(PixelAt(px, w, 32, 32).r, 120);
  EXPECT_GT(PixelAt(px, w, 1, 62).b, 245);
}
