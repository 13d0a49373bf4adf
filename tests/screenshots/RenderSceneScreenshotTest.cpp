/*
 * Builds a small street with buildings, animated walkers, a particle burst and a line, renders it
 * for half a second and checks the captured PNG by colour. While the scene is built, the world
 * positions worth checking are noted down. The test later projects them through the same camera to
 * find the pixels to read. Colour checks are loose ranges, not exact values, so lighting and
 * blending may shift a shade without failing them. The engine and renderer must exist before the
 * scene is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/VatRenderer.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
const Color kGround(0.78f, 0.90f, 0.76f);
const Color kStreet(0.93f, 0.92f, 0.88f);
const Color kTeam(0.36f, 0.56f, 0.98f);
const Color kSkin(1.0f, 0.84f, 0.72f);
const Color kLine(1.0f, 0.32f, 0.38f);
const Color kSpark(1.0f, 0.86f, 0.25f);

// A little low-poly walker: body, head, arms and legs that swing with the frame's phase.
Mesh WalkerPose(float phase) {
  // Parts are appended in the same order for every phase, so vertex n is the same point of the
  // body in each pose. The baked animation depends on that, since it is given only vertex
  // positions.
  Mesh m;
  // Degrees, from -35 to 35: phase 0 stands straight and a quarter turn gives the full 35.
  const float swing = std::sin(phase) * 35.0f;
  auto part = [&](const Vector3& size, const Color& c, const Vector3& pivot, float angle, const Vector3& hang) {
    // The box is first moved by `hang`, then turned about `pivot`, so a limb swings from its top
    // end. A leg 0.7 tall hung by -0.35 has its top at the hip, y 0.75, and its foot at 0.05 when
    // straight.
    auto box = MeshBuilder::Box(size, c);
    const Matrix4x4 at =
        Matrix4x4::TRS(pivot, Quaternion::Euler(angle, 0, 0), Vector3::one) * Matrix4x4::Translate(hang);
    MeshBuilder::Append(m, *box, at);
  };
  part({0.5f, 0.6f, 0.3f}, kTeam, {0, 1.05f, 0}, 0, {0, 0, 0});                        // body
  part({0.36f, 0.36f, 0.36f}, kSkin, {0, 1.55f, 0}, 0, {0, 0, 0});                     // head
  part({0.18f, 0.7f, 0.2f}, kTeam * 0.8f, {-0.14f, 0.75f, 0}, swing, {0, -0.35f, 0});  // legs
  part({0.18f, 0.7f, 0.2f}, kTeam * 0.8f, {0.14f, 0.75f, 0}, -swing, {0, -0.35f, 0});
  // Each arm takes the opposite angle to the leg on its own side, as in a natural walk.
  part({0.14f, 0.55f, 0.14f}, kSkin, {-0.34f, 1.32f, 0}, -swing, {0, -0.27f, 0});  // arms
  part({0.14f, 0.55f, 0.14f}, kSkin, {0.34f, 1.32f, 0}, swing, {0, -0.27f, 0});
  m.Apply();
  return m;
}

// What the test needs from the built scene: the camera, which its game object owns, and world
// points whose colour is known in advance.
struct StreetScene {
  Camera* camera = nullptr;
  Vector3 walkerChest, buildingRoof, lineMiddle, burstCentre, openGround;
};

StreetScene BuildScene() {
  StreetScene s;
  RenderSettings::Reset();
  // A fixed seed keeps the engine's random draws the same from run to run.
  Random::InitState(11);

  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  // Pitched 50 degrees down from a height of 21, the view's centre meets the ground about 17.6
  // units ahead, near z 0.6.
  camGo->transform()->set_position(Vector3(0, 21, -17));
  camGo->transform()->set_eulerAngles(Vector3(50, 0, 0));
  s.camera = camGo->AddComponent<Camera>();
  s.camera->fieldOfView = 42;
  s.camera->backgroundColor = RenderSettings::fogColor;

  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(55, -35, 0));
  sun->AddComponent<Light>();

  // Returns the renderer so that a caller can go on to set its shadow mode or reach its transform.
  auto add = [](const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& at) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterial = std::move(mat);
    return r;
  };
  add("Ground", MeshBuilder::Plane(120, 120), Material::CreateLit(kGround), Vector3(0, 0, 0));
  // Raised by 0.01 because two planes at the same height would flicker through each other.
  add("Street", MeshBuilder::Plane(7, 120), Material::CreateLit(kStreet), Vector3(0, 0.01f, 0));

  // Pastel blocks on both sides of the street, casting shadows onto it: one unit box scaled per
  // building and one material per colour, as the city does, so they batch.
  const Color palette[] = {{0.97f, 0.72f, 0.78f}, {0.76f, 0.72f, 0.96f}, {0.64f, 0.88f, 0.82f}, {1.0f, 0.82f, 0.62f}};
  std::shared_ptr<Material> paints[4];
  for (int k = 0; k < 4; ++k) paints[k] = Material::CreateLit(palette[k]);
  auto unitBox = MeshBuilder::Box(Vector3::one);
  int i = 0;
  for (float z : {-4.0f, 3.0f, 10.0f, 17.0f}) {
    for (float side : {-1.0f, 1.0f}) {
      // Heights vary from 3 to 9 without random draws: i = 0, 1, 2, 3 give 3, 8, 6, 4. Placing the
      // centre at h / 2 stands the base on the ground.
      const float h = 3.0f + static_cast<float>((i * 5) % 7);
      auto* b = add("Building", unitBox, paints[i % 4], Vector3(side * 7.0f, h * 0.5f, z));
      b->transform()->set_localScale(Vector3(5, h, 5));
      b->shadowCastingMode = ShadowCastingMode::On;
      // Building 3 has the peach paint, palette[3], which the roof check expects. Its roof point
      // is (7, 4, 3).
      if (i == 3) s.buildingRoof = Vector3(b->transform()->position().x, h, z);
      ++i;
    }
  }
  // Roof details: a cone and a dome, to show the flat shading of rounder shapes.
  add("Tower", MeshBuilder::Cylinder(1.6f, 0.0f, 2.5f, 6, Color(0.99f, 0.95f, 0.80f)), Material::CreateLit(),
      Vector3(-7, 3.0f, -4))
      ->shadowCastingMode = ShadowCastingMode::On;
  add("Dome", MeshBuilder::Sphere(1.5f, 4, 8, Color(0.85f, 0.95f, 1.0f)), Material::CreateLit(), Vector3(7, 10.0f, 10))
      ->shadowCastingMode = ShadowCastingMode::On;

  // A crowd of walkers from one baked animation, each at its own point of the loop.
  std::vector<std::vector<Vector3>> frames;
  // Sixteen poses cover one full turn. The last is at 15/16, not at the full turn, so the loop
  // does not show the first pose twice.
  for (int f = 0; f < 16; ++f) frames.push_back(WalkerPose(2.0f * Mathf::PI * static_cast<float>(f) / 16.0f).vertices);
  auto baked = VertexAnimation::Bake(frames);
  auto restPose = std::make_shared<Mesh>(WalkerPose(0));
  auto vatMaterial = VertexAnimation::CreateMaterial(*baked, 16.0f);
  for (int k = 0; k < 7; ++k) {
    auto* go = GameObject::Create("Walker");
    go->transform()->set_position(
        Vector3(-1.8f + 0.6f * static_cast<float>(k % 4), 0, 1.0f + 1.1f * static_cast<float>(k)));
    go->transform()->set_eulerAngles(Vector3(0, 180.0f + 12.0f * static_cast<float>(k), 0));
    auto* r = go->AddComponent<VatRenderer>();
    r->mesh = restPose;
    r->animation = baked;
    r->sharedMaterial = vatMaterial;
    // The start offset grows by 0.13 per walker, which keeps the crowd out of step.
    r->SetClip(0, 15, 0.13f * static_cast<float>(k));
    // 1.05 is the height of the body box's centre in WalkerPose. The body does not swing, so this
    // point is team blue in any pose.
    if (k == 0) s.walkerChest = go->transform()->position() + Vector3(0, 1.05f, 0);
  }

  // A firework-like burst over the street.
  auto* fx = GameObject::Create("Burst");
  fx->transform()->set_position(Vector3(1.5f, 3.5f, 6));
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->rateOverTime = 0;
  // One burst of 120 at time 0 is the only source of particles. Lifetimes of 2 to 3 seconds keep
  // them alive at the 0.5 s capture, when at most a quarter of their fade has passed.
  ps->bursts = {{0.0f, 120}};
  ps->startSpeedMin = 1.5f, ps->startSpeedMax = 3.0f;
  ps->startLifetimeMin = 2.0f, ps->startLifetimeMax = 3.0f;
  ps->startSizeMin = 0.25f, ps->startSizeMax = 0.45f;
  ps->startColor = kSpark;
  ps->startColorAlt = Color(1.0f, 0.6f, 0.35f);
  ps->gravityModifier = 0.1f;
  ps->radius = 0.3f;
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  s.burstCentre = fx->transform()->position();

  // An aim line across the street.
  auto* lineGo = GameObject::Create("Aim");
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->positions = {Vector3(-2.5f, 0.3f, -3.0f), Vector3(3.0f, 0.3f, -1.0f)};
  line->startWidth = line->endWidth = 0.35f;
  line->startColor = line->endColor = kLine;
  // The midpoint of the line's two ends; it must follow if they move.
  s.lineMiddle = Vector3(0.25f, 0.3f, -2.0f);
  // Left of the street, whose edge is at x -3.5, and in front of the first building, which starts
  // at z -6.5.
  s.openGround = Vector3(-6.0f, 0, -8.5f);
  return s;
}

// Plain ints, so that a failure message prints numbers where uint8_t would print characters.
struct Rgb {
  int r, g, b;
};

class Shot {
 public:
  Shot(std::vector<uint8_t> px, int w, int h) : px_(std::move(px)), w_(w), h_(h) {}
  // Does no range check: x and y must lie inside the image. Row 0 is the bottom one, matching
  // screen coordinates.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w_ + x) * 4;
    return {px_[i], px_[i + 1], px_[i + 2]};
  }
  Rgb AtWorld(const Camera& cam, const Vector3& p) const {
    const Vector3 s = cam.WorldToScreenPoint(p);
    // A point that projects off the image reads the nearest edge pixel instead of memory outside
    // the buffer.
    return At(std::clamp(static_cast<int>(s.x), 0, w_ - 1), std::clamp(static_cast<int>(s.y), 0, h_ - 1));
  }
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < px_.size(); i += 4) seen.insert(px_[i] << 16 | px_[i + 1] << 8 | px_[i + 2]);
    return seen.size();
  }

 private:
  std::vector<uint8_t> px_;
  int w_, h_;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace

TEST(RenderSceneScreenshot, StreetWithBuildingsCrowdBurstAndLine) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  const StreetScene scene = BuildScene();
  const std::filesystem::path out =
      std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "render_scene.png";
  std::filesystem::remove(out);
  renderer->RequestCapture(out.string(), 0.5);
  // At 60 frames a second the capture is due around frame 30, and 40 leaves some slack.
  for (int f = 0; f < 40 && !renderer->captureDone(); ++f) e.Tick(1.0f / 60.0f);
  ASSERT_TRUE(renderer->captureDone());
  ASSERT_TRUE(renderer->captureSucceeded());
  ASSERT_TRUE(std::filesystem::exists(out));

  int w = 0, h = 0;
  std::string error;
  std::vector<uint8_t> pixels = ReadImageRgba(out.string(), w, h, error);
  Shot shot(std::move(pixels), w, h);
  ASSERT_EQ(w, kWidth) << error;
  ASSERT_EQ(h, kHeight);
  EXPECT_GT(shot.DistinctColours(), 200u) << "not a blank frame";
  // One call per object would already make 21 for the ground, street, 8 buildings, 2 roof details,
  // 7 walkers, burst and line, so this holds the batching in place.
  EXPECT_LT(renderer->stats().drawCalls, 20);

  const Camera& cam = *scene.camera;
  const Rgb ground = shot.AtWorld(cam, scene.openGround);
  EXPECT_GT(ground.g, ground.r) << "open ground is pastel green " << ground;
  EXPECT_GT(ground.g, ground.b) << ground;
  EXPECT_GT(ground.g, 150) << ground;
  const Rgb walker = shot.AtWorld(cam, scene.walkerChest);
  EXPECT_GT(walker.b, walker.r + 40) << "team blue walker " << walker;
  const Rgb roof = shot.AtWorld(cam, scene.buildingRoof);
  EXPECT_GT(roof.r, 200) << "peach roof " << roof;
  EXPECT_GT(roof.r, roof.b + 40) << roof;
  const Rgb line = shot.AtWorld(cam, scene.lineMiddle);
  EXPECT_GT(line.r, 200) << "coral aim line " << line;
  EXPECT_LT(line.g, 150) << line;
  // The burst: warm sparks around its centre.
  const Vector3 c = cam.WorldToScreenPoint(scene.burstCentre);
  int warm = 0;
  for (int dy = -40; dy <= 40; dy += 4)
    for (int dx = -40; dx <= 40; dx += 4) {
      const Rgb p = shot.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
      // Both start colours pass: kSpark is about (255, 219, 64) and the alternative about (255,
      // 153, 89). The grid takes 21 by 21 samples, 441 in all, of which more than 10 must be warm.
      if (p.r > 200 && p.g > 120 && p.b < 150) ++warm;
    }
  EXPECT_GT(warm, 10) << "sparks of the burst";
}
