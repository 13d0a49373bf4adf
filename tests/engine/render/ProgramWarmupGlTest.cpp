/*
 * Checks that building shader programs on worker threads ahead of the first frame changes nothing
 * in the picture and raises no GL errors, also when the engine goes away or the quality changes
 * while the workers run. The steps keep one order: switch the warm-up on, install the renderer,
 * set low quality, build the scene, prepare the first frame, then tick. The tests skip themselves
 * without a GL context, on a driver that isn't a software rasteriser, or without a shader cache on
 * disk. They share one GL context, so leftover errors are drained before each check.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

// A lit box casting a shadow on a lit floor, a blended pane before it, at low quality (the view
// drawn smaller and stretched): the shadow, lit, blended and stretch programs all draw.
void MakeScene() {
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->backgroundColor = Color(0.1f, 0.2f, 0.6f);
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(50, 30, 0));
  sun->AddComponent<Light>()->shadows = true;
  auto add = [](const char* name, Vector3 size, Vector3 at, std::shared_ptr<Material> mat, bool casts = false) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box(size);
    r->sharedMaterial = std::move(mat);
    // Only the box asks to cast; the floor and pane keep the renderer's default mode.
    if (casts) r->shadowCastingMode = ShadowCastingMode::On;
  };
  add("Box", Vector3(1.5f, 1.5f, 1.5f), Vector3(0, 0, 0), Material::CreateLit(Color(0.9f, 0.5f, 0.2f)), true);
  add("Floor", Vector3(12, 0.2f, 12), Vector3(0, -1, 0), Material::CreateLit(Color(0.8f, 0.8f, 0.8f)));
  add("Pane", Vector3(1, 1, 0.05f), Vector3(1.2f, 0.8f, -2), Material::CreateFade(Color(0.2f, 1.0f, 0.3f, 0.5f)));
}

// The switch is static and outlives a test, so the destructor turns it off again on every way out,
// including a skip or a failed assertion.
struct WarmupOn {
  WarmupOn() { Renderer::warmUpOnWorkers = true; }
  ~WarmupOn() { Renderer::warmUpOnWorkers = false; }
};

void UseLowQuality(Renderer& r) {
  RenderQuality q = RenderQuality::For(QualityLevel::Low);
  q.msaaSamples = 0;
  r.SetQuality(q);
}

// Draws one frame in a new engine and returns its pixels, with or without the warm-up. `on` is
// declared before the engine and so destroyed after it, which keeps the switch on through the
// engine's teardown. The counters are read after the tick, and either pointer may be null.
std::vector<uint8_t> FirstFrame(bool warm, int* warmDraws, int* warmErrors) {
  std::unique_ptr<WarmupOn> on = warm ? std::make_unique<WarmupOn>() : nullptr;
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  UseLowQuality(*renderer);
  MakeScene();
  renderer->PrepareFirstFrame();
  e.Tick(0.02f);
  if (warmDraws) *warmDraws = renderer->warmup().drawsMade();
  if (warmErrors) *warmErrors = renderer->warmup().glErrors();
  int w = 0, h = 0;
  return renderer->Capture(w, h);
}

}  // namespace

TEST(ProgramWarmupGlTest, TheFirstFrameBuiltOnWorkersFirstLooksTheSameAndMakesNoGlError) {
  TAGALONG_REQUIRE_GL(gl, 72, 96);
  {
    // The driver name needs an installed renderer, so a short-lived engine supplies it and is gone
    // before the measured ones are made.
    Engine probe;
    Renderer* r = Renderer::Install(probe);
    ASSERT_NE(r, nullptr);
    if (!IsSoftwareRenderer(r->driverName())) GTEST_SKIP() << "the warm-up is for software rasterisers";
  }
  if (!Renderer::DriverShaderCacheOnDisk())
    GTEST_SKIP() << "the warm-up stays off without the driver's shader cache on disk";
  // `glGetError` hands back one recorded error per call, so the loop runs until none is left; an
  // older error would otherwise fail the checks below.
  while (glGetError() != GL_NO_ERROR) {
  }
  const auto plain = FirstFrame(false, nullptr, nullptr);
  // Starting at -1 means the check for 0 passes only if the count was really written.
  int draws = 0, errors = -1;
  const auto warmed = FirstFrame(true, &draws, &errors);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(errors, 0) << "GL errors on the workers";
  // Shadow casters, the two lit materials, the blended pane and the stretch.
  EXPECT_GE(draws, 4);
  ASSERT_EQ(warmed.size(), plain.size());
  EXPECT_TRUE(warmed == plain) << "the warm-up draws nothing anyone sees";
}

TEST(ProgramWarmupGlTest, AQuitWhileTheWarmupRunsWaitsForItAndLeavesTheContextDrawing) {
  TAGALONG_REQUIRE_GL(gl, 72, 96);
  while (glGetError() != GL_NO_ERROR) {
  }
  {
    // Destruction runs in reverse, so the engine goes first, with the warm-up still running, and
    // the switch goes off last.
    WarmupOn on;
    Engine e;
    Renderer* renderer = Renderer::Install(e);
    ASSERT_NE(renderer, nullptr);
    if (!IsSoftwareRenderer(renderer->driverName())) GTEST_SKIP() << "the warm-up is for software rasterisers";
    if (!Renderer::DriverShaderCacheOnDisk())
      GTEST_SKIP() << "the warm-up stays off without the driver's shader cache on disk";
    UseLowQuality(*renderer);
    MakeScene();
    renderer->PrepareFirstFrame();
    EXPECT_TRUE(renderer->warmup().running()) << "still building when the game quits";
  }  // the scene, its textures and the renderer go while the workers may still draw
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The next start warms up again and draws its first frame whole.
  int draws = 0, errors = -1;
  const auto px = FirstFrame(true, &draws, &errors);
  EXPECT_EQ(errors, 0);
  EXPECT_GE(draws, 4);
  // A pixel near the top left, clear of the scene's objects. The background's blue of 0.6 is about
  // 153 out of 255, well over the 120 asked for, while a blank black frame would give 0.
  const auto corner = engine::testing::PixelAt(px, 72, 1, 94);
  EXPECT_GT(corner.b, 120) << "background, not a blank frame: " << corner;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A quality switch at start (console, settings) replaces the shadow map and the view's buffer that
// the running warm-up's draws read: it must wait for them first.
TEST(ProgramWarmupGlTest, AQualitySwitchWhileTheWarmupRunsWaitsForItBeforeDeletingWhatItReads) {
  TAGALONG_REQUIRE_GL(gl, 72, 96);
  while (glGetError() != GL_NO_ERROR) {
  }
  WarmupOn on;
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  if (!IsSoftwareRenderer(renderer->driverName())) GTEST_SKIP() << "the warm-up is for software rasterisers";
  if (!Renderer::DriverShaderCacheOnDisk())
    GTEST_SKIP() << "the warm-up stays off without the driver's shader cache on disk";
  UseLowQuality(*renderer);
  MakeScene();
  renderer->PrepareFirstFrame();
  ASSERT_TRUE(renderer->warmup().running()) << "still building when the quality changes";
  // This call must itself wait for the workers: the next line looks at `running()` with no tick in
  // between.
  renderer->SetQuality(RenderQuality::For(QualityLevel::High));
  EXPECT_FALSE(renderer->warmup().running()) << "the old shadow map went while workers drew with it";
  EXPECT_EQ(renderer->warmup().glErrors(), 0);
  // Draws a frame at the new quality, to show that the replaced buffers work and no late error
  // turns up.
  e.Tick(0.02f);
  EXPECT_EQ(renderer->warmup().glErrors(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
