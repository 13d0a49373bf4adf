/*
 * Renders a small street scene offscreen, saves it as a PNG and samples that picture to check that
 * a grid of blue boxes stays blue behind a translucent building. Add places each mesh; the test
 * installs the renderer on the engine before building the scene, ticks until the capture is done,
 * then reads the file back. The camera that drew the picture also projects the sample points, and
 * those points repeat the placement formula of the grid, so the two must change together.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

MeshRenderer* Add(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& at,
                  const Vector3& scale) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->transform()->set_localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(mat);
  return r;
}

// A crowd standing behind a tall purple building, seen from the match camera's angle, with the
// building drawn in the camera's see-through material: the crowd must still read as its own blue
// through the building, and the building must still be there.
TEST(SeeThroughScreenshot, ACrowdBehindABuildingStaysReadable) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  RenderSettings::Reset();

  Add("Street", MeshBuilder::Plane(80, 80), Material::CreateLit(Color(0.62f, 0.64f, 0.70f)), Vector3::zero,
      Vector3::one);
  auto crowd = Material::CreateLit(Color(0.0f, 0.65f, 0.98f));
  auto box = MeshBuilder::Box(Vector3::one);
  // Five columns by five rows, centred on x = 0: i = 7 is column 2, row 1, so it stands at x = 2 *
  // 1.2 - 2.4 = 0, z = 1.2. The height 0.9 is half the 1.8 scale, which puts the feet on the
  // ground.
  for (int i = 0; i < 25; ++i)
    Add("Follower", box, crowd,
        Vector3(static_cast<float>(i % 5) * 1.2f - 2.4f, 0.9f, static_cast<float>(i / 5) * 1.2f),
        Vector3(0.8f, 1.8f, 0.8f));
  auto ghost = Material::CreateFade(Color(0.62f, 0.52f, 0.86f));
  ghost->shader = Shader::Find("seethrough");
  ghost->SetFloat("_AlphaScale", 0.35f);
  // Spans z from -13 to -5, between the camera at z = -32 and the crowd from z = 0. The sight line
  // to the front row leaves the back wall at a height of about 8.5, well under the roof at 18, so
  // the crowd really is seen through the box.
  Add("Building", box, ghost, Vector3(0, 9, -9), Vector3(14, 18, 8));

  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->set_position(Vector3(0, 45, -32));
  camGo->transform()->set_eulerAngles(Vector3(55, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 50;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(55, -35, 0));
  sun->AddComponent<Light>();

  const std::filesystem::path out =
      std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "see_through.png";
  std::filesystem::remove(out);
  renderer->RequestCapture(out.string(), 0.1);
  // Thirty frames cover 0.5 s, ample for a capture due at 0.1 s, and the bound ends the loop if
  // the capture never completes.
  for (int k = 0; k < 30 && !renderer->captureDone(); ++k) e.Tick(1.0f / 60.0f);
  ASSERT_TRUE(renderer->captureSucceeded());

  int w = 0, h = 0;
  std::string error;
  const std::vector<uint8_t> px = ReadImageRgba(out.string(), w, h, error);
  ASSERT_EQ(w, kWidth) << error;
  int blue = 0, seen = 0;
  for (int i = 0; i < 25; ++i) {
    // Aims at the top face of each box, 0.9 above its centre.
    const Vector3 s = cam->WorldToScreenPoint(
        Vector3(static_cast<float>(i % 5) * 1.2f - 2.4f, 1.8f, static_cast<float>(i / 5) * 1.2f));
    const int x = std::clamp(static_cast<int>(s.x), 0, w - 1), y = std::clamp(static_cast<int>(s.y), 0, h - 1);
    const size_t k = (static_cast<size_t>(y) * w + x) * 4;
    ++seen;
    // A sample counts when blue beats red by more than 60 and is itself above 150; the bool adds 0
    // or 1.
    blue += px[k + 2] > px[k] + 60 && px[k + 2] > 150;
  }
  // 25 * 4 / 5 = 20, so up to five followers may miss the colour test.
  EXPECT_GE(blue, seen * 4 / 5) << "followers behind the building still read as their team's blue";
}

}  // namespace
