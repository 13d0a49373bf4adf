#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraDepthTexture.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr float kNear = 0.3f, kFar = 1000.0f;

// The eye distance of a window depth for the camera's perspective (GL's -1..1 clip depth).
float EyeDepth(float windowDepth) {
  const float z = windowDepth * 2.0f - 1.0f;
  return 2.0f * kNear * kFar / (kFar + kNear - z * (kFar - kNear));
}

// A camera 6 m in front of a 2 m box (its near face 5 m away) with a wall 20 m away on the right.
Camera* MakeScene() {
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->nearClipPlane = kNear, cam->farClipPlane = kFar;
  auto add = [](const Vector3& size, const Vector3& at) {
    auto* go = GameObject::Create("Solid");
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box(size);
    r->sharedMaterial = Material::CreateLit(Color(0.8f, 0.8f, 0.8f));
  };
  add(Vector3(2, 2, 2), Vector3::zero);
  add(Vector3(20, 20, 1), Vector3(12.0f, 0, 14.5f));
  return cam;
}

float DepthAt(const CameraDepthTexture& t, const std::vector<float>& d, float u, float v) {
  const int x = static_cast<int>(u * static_cast<float>(t.width())),
            y = static_cast<int>(v * static_cast<float>(t.height()));
  return d[static_cast<size_t>(y) * t.width() + x];
}

}  // namespace

TEST(CameraDepthTextureGlTest, ACameraAskingForDepthGetsItsSceneDepthWithNearerValuesWhereGeometryIs) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  renderer->SetQuality(RenderQuality::For(QualityLevel::High));  // the depth copy is a full-quality feature
  Camera* cam = MakeScene();
  RenderTexture target(64, 32);
  cam->targetTexture = &target;
  e.Tick(0.02f);
  EXPECT_EQ(renderer->depthTexture(*cam), nullptr) << "nothing is kept for a camera that did not ask";

  cam->set_depthTextureMode(DepthTextureMode::Depth);
  e.Tick(0.02f);
  const CameraDepthTexture* depth = renderer->depthTexture(*cam);
  ASSERT_NE(depth, nullptr);
  EXPECT_NE(depth->texture(), 0u);
  EXPECT_EQ(depth->width(), 64);
  EXPECT_EQ(depth->height(), 32);
  const auto d = depth->ReadDepth();
  const float box = DepthAt(*depth, d, 0.5f, 0.5f), wall = DepthAt(*depth, d, 0.9f, 0.5f),
              sky = DepthAt(*depth, d, 0.1f, 0.9f);
  EXPECT_NEAR(EyeDepth(box), 5.0f, 0.05f);
  EXPECT_NEAR(EyeDepth(wall), 20.0f, 0.2f);
  EXPECT_LT(box, wall);
  EXPECT_FLOAT_EQ(sky, 1.0f) << "nothing drawn there: the far plane";

  // A camera that stops asking loses its texture.
  cam->set_depthTextureMode(DepthTextureMode::None);
  e.Tick(0.02f);
  EXPECT_EQ(renderer->depthTexture(*cam), nullptr);
}

TEST(CameraDepthTextureGlTest, TheWindowsDepthAndAViewportRectAreCopiedToo) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  renderer->SetQuality(RenderQuality::For(QualityLevel::High));  // the depth copy is a full-quality feature
  Camera* cam = MakeScene();
  cam->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the window
  cam->depthTextureMode = DepthTextureMode::Depth;
  e.Tick(0.02f);
  const CameraDepthTexture* depth = renderer->depthTexture(*cam);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->width(), 32);
  EXPECT_EQ(depth->height(), 64);
  const auto d = depth->ReadDepth();
  EXPECT_NEAR(EyeDepth(DepthAt(*depth, d, 0.5f, 0.5f)), 5.0f, 0.05f);
  EXPECT_FLOAT_EQ(DepthAt(*depth, d, 0.05f, 0.95f), 1.0f);
}

// A blended quad whose shader writes the scene depth behind it (in tenths of 10 m) as red: the
// texture reaches blended shaders, and depth.glsl turns it back into metres.
TEST(CameraDepthTextureGlTest, BlendedShadersReadTheSceneDepthBehindThem) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "tagalong-render-depthprobe";
  fs::create_directories(root / "shaders");
  for (const char* include : {"instancing.glsl", "depth.glsl"})
    fs::copy_file(Resources::Root() / "shaders" / include, root / "shaders" / include,
                  fs::copy_options::overwrite_existing);
  std::ofstream(root / "shaders" / "depthprobe.vert")
      << "precision highp float;\nlayout(location = 0) in vec3 aPosition;\n#include \"instancing.glsl\"\n"
         "void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }\n";
  std::ofstream(root / "shaders" / "depthprobe.frag")
      << "precision highp float;\n#include \"depth.glsl\"\nout vec4 fragColor;\n"
         "void main() { fragColor = vec4(clamp(SceneDepthBehind() / 10.0, 0.0, 1.0), 0.0, 0.0, 1.0); }\n";
  const fs::path savedRoot = Resources::Root();
  Resources::SetRoot(root);
  auto probeShader = Shader::Find("depthprobe");
  Resources::SetRoot(savedRoot);

  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  renderer->SetQuality(RenderQuality::For(QualityLevel::High));  // the depth copy is a full-quality feature
  Camera* cam = MakeScene();
  RenderTexture target(64, 32);
  cam->targetTexture = &target;
  auto probe = std::make_shared<Material>(probeShader);
  probe->blended = true;
  probe->doubleSided = true;
  auto* quad = GameObject::Create("Probe");
  quad->transform()->set_position(Vector3(0, 0, -3));
  quad->transform()->set_localScale(Vector3(20, 20, 1));
  auto* r = quad->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Quad();
  r->sharedMaterial = probe;

  auto redAt = [&](int x, int y) { return target.ReadPixels()[(static_cast<size_t>(y) * 64 + x) * 4]; };
  e.Tick(0.02f);
  EXPECT_EQ(redAt(32, 16), 255) << "without a depth texture the scene reads as the far plane";
  cam->depthTextureMode = DepthTextureMode::Depth;
  e.Tick(0.02f);
  EXPECT_FALSE(probeShader->failed());
  EXPECT_NEAR(redAt(32, 16), 128, 3) << "the box 5 m away";
  EXPECT_EQ(redAt(6, 28), 255) << "empty sky";
  fs::remove_all(root);
}

// Two red particle quads in front of a grey wall: one 0.15 m before it, one 5 m before it. With
// the camera's depth the near one fades into the wall; without it both show fully.
TEST(CameraDepthTextureGlTest, SoftParticlesFadeWhereTheyMeetTheSceneBehind) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  renderer->SetQuality(RenderQuality::For(QualityLevel::High));  // the depth copy is a full-quality feature
  auto* cam = engine::testing::CameraBeforeOrigin();
  RenderTexture target(64, 32);
  cam->targetTexture = &target;
  auto* wall = GameObject::Create("Wall")->AddComponent<MeshRenderer>();
  wall->transform()->set_position(Vector3(0, 0, 5.5f));
  wall->mesh = MeshBuilder::Box(Vector3(40, 40, 1));
  wall->sharedMaterial = Material::CreateLit(Color(0.5f, 0.5f, 0.5f));
  auto soft = Material::CreateUnlit(Color(1, 0, 0));
  soft->SetFloat("_SoftParticleDistance", 0.6f);
  for (float x : {-2.0f, 2.0f}) {
    auto* q = GameObject::Create("Puff")->AddComponent<MeshRenderer>();
    q->transform()->set_position(Vector3(x, 0, x < 0 ? 4.85f : 0.0f));
    q->transform()->set_localScale(Vector3(2.5f, 2.5f, 1));
    q->mesh = MeshBuilder::Quad();
    q->sharedMaterial = soft;
  }
  struct Rgb {
    int r, g, b;
  };
  // Pixel columns where each quad is seen.
  auto at = [&](int x) {
    const auto px = target.ReadPixels();
    const size_t i = (static_cast<size_t>(16) * 64 + x) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  };
  e.Tick(0.02f);
  const Rgb hardNear = at(27), hardFar = at(41);
  EXPECT_GT(hardNear.r, 200);
  EXPECT_LT(hardNear.g, 40);
  EXPECT_GT(hardFar.r, 200);
  cam->depthTextureMode = DepthTextureMode::Depth;
  e.Tick(0.02f);
  const Rgb softNear = at(27), softFar = at(41);
  EXPECT_LT(softNear.r - softNear.g, 120) << "mostly the wall behind: " << softNear.r << "," << softNear.g;
  EXPECT_GT(softNear.g, 40);
  EXPECT_GT(softFar.r, 200) << "far from the wall it stays solid";
  EXPECT_LT(softFar.g, 40);
}
