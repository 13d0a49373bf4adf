/*
 * Draws the shrinking ring of the match over a simplified city and checks that its red wall and
 * pale safe line can be seen. BuildCity turns the scene's JSON into planes and boxes, while the
 * ring itself is loaded from its own node of the same file. OffCentreSeed fixes the random
 * sequence, the ring is stepped by hand to the shot time, and only then is the camera placed
 * around it and the frame captured. Points on both circles are finally projected through that
 * camera and their pixels classified by colour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/flow/GameManager.h"
#include "game/utils/MyRandom.h"
#include "game/world/WeedRingManager.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kShotTime = 100.0f;  // seconds of match time: the last stage, a third shrunk

// Depth-first search in document order, testing a node before its children, so the first of
// several equal names wins. The result points into the given Json, which must outlive it; null
// means no match.
const Json* FindNode(const Json& list, const std::string& name) {
  for (const Json& n : list) {
    if (n.value("name", "") == name) return &n;
    if (auto it = n.find("children"); it != n.end())
      if (const Json* hit = FindNode(*it, name)) return hit;
  }
  return nullptr;
}

Vector3 Vec(const Json& j) { return Vector3(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()); }

MeshRenderer* Add(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  const Vector3& at) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(mat);
  return r;
}

// A stand-in for the city's looks built from the match scene's own layout: the island, its
// streets between the road graph's crossings and every building's box, in the pastel palette.
void BuildCity(const Json& scene) {
  const Json& objects = scene.at("objects");
  // The sea lies 0.3 below the island, and the streets 0.02 above it, because planes at equal
  // height would fight for the same depth.
  Add("Sea", MeshBuilder::Plane(1600, 1600), Material::CreateLit(Color(0.55f, 0.82f, 0.88f)), Vector3(0, -0.3f, 0));
  Add("Island", MeshBuilder::Plane(396, 396), Material::CreateLit(Color(0.74f, 0.88f, 0.70f)), Vector3::zero);

  auto street = Material::CreateLit(Color(0.90f, 0.89f, 0.86f));
  auto unitPlane = MeshBuilder::Plane(1, 1);  // one mesh for every street, so they batch
  if (const Json* pm = FindNode(objects, "PathManager")) {
    const Json& points = pm->at("components").at(0).at("points");
    for (const Json& p : points) {
      const Vector3 a = Vec(p.at("position"));
      for (int id : p.at("closePoints")) {
        // Links are listed from both ends: 3 to 7 is drawn when visiting 3 and skipped when
        // visiting 7, as 3 <= 7.
        if (id <= p.at("id").get<int>()) continue;  // each street once
        // Uses the id as an array index, so the points must be stored in id order starting from 0.
        const Vector3 b = Vec(points.at(id).at("position"));
        const Vector3 d = b - a;
        const bool alongX = std::abs(d.x) > std::abs(d.z);
        // Streets run along one axis, the longer of the two. Crossings 40 apart in x give a 49 by
        // 9 plane around their midpoint, so it reaches 4.5 past each crossing and meeting streets
        // fill the corner between them.
        const Vector3 size = alongX ? Vector3(std::abs(d.x) + 9, 1, 9) : Vector3(9, 1, std::abs(d.z) + 9);
        Add("Street", unitPlane, street, (a + b) * 0.5f + Vector3(0, 0.02f, 0))->transform()->set_localScale(size);
      }
    }
  }
  const Color palette[] = {{0.97f, 0.72f, 0.78f}, {0.76f, 0.72f, 0.96f}, {0.64f, 0.88f, 0.82f},
                           {1.0f, 0.82f, 0.62f},  {0.98f, 0.93f, 0.70f}, {0.70f, 0.84f, 0.98f}};
  std::shared_ptr<Material> paints[6];
  // One material per colour, shared by the buildings that wear it, which keeps the draw calls
  // under the limit checked at the end.
  for (int k = 0; k < 6; ++k) paints[k] = Material::CreateLit(palette[k]);
  auto unitBox = MeshBuilder::Box(Vector3::one);
  if (const Json* buildings = FindNode(objects, "Buildings")) {
    int i = 0;
    for (const Json& b : buildings->at("children")) {
      const Json& box = b.at("components").at(0);
      const Vector3 size = Vec(box.at("size")), centre = Vec(box.at("center"));
      // Since 7 % 6 = 1, the index walks through all six paints in turn: i = 5 gives 35 % 6 = 5
      // and i = 6 gives 42 % 6 = 0. The box centre is an offset from the building's position,
      // hence the sum.
      auto* r = Add(b.value("name", "Building"), unitBox, paints[(i * 7) % 6],
                    Vec(b.at("transform").at("position")) + centre);
      r->transform()->set_localScale(size);
      r->shadowCastingMode = ShadowCastingMode::On;
      ++i;
    }
  }
}

// A seed whose second safe circle moves off centre, so the boundary visibly slides.
int OffCentreSeed() {
  // Tries seeds 1 to 99 and leaves the generator seeded with the first that fits; 0 means none
  // did.
  for (int seed = 1; seed < 100; ++seed) {
    QorUtils::MyRandom::SetSeed(seed);
    const auto stages = WeedRingManager::TimeConfig;
    // A dry run of the draws each announcement makes: a fraction, then an angle.
    float a = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // Picks either 0 or the full room between two entries of the stage. Each pass overwrites the
      // last, so the fourth draw alone decides whether the seed is taken.
      a = QorUtils::MyRandom::List(std::vector<float>{0.0f, stages[k][3] - stages[k][4]});
      // The value is dropped, but the draw must happen to keep the sequence in step with the
      // ring's own.
      QorUtils::MyRandom::Range(0.0f, 6.2831855f);
    }
    if (a > 0.0f) {
      // Rewinds the generator after the dry run, so the ring draws the very values just tested.
      // Any other draw before the ring's updates would shift them.
      QorUtils::MyRandom::SetSeed(seed);
      return seed;
    }
  }
  return 0;
}

struct Rgb {
  int r, g, b;
};

}  // namespace

TEST(WeedRingScreenshot, RingMidShrinkOverTheCity) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  RenderSettings::Reset();
  // An aerial view: the haze starts far out so the whole ring reads.
  RenderSettings::fogStartDistance = 300.0f;
  RenderSettings::fogEndDistance = 800.0f;

  std::ifstream f(TAGALONG_SOURCE_DIR "/assets/scenes/GameMini.json");
  const Json scene = Json::parse(f);
  BuildCity(scene);
  const Json* ringNode = FindNode(scene.at("objects"), "WeedRing");
  ASSERT_NE(ringNode, nullptr);
  GameManager::WEED_OUT_MODE = true;
  // Wraps a copy of the ring's node in a scene of its own, so the rest of the match scene isn't
  // loaded.
  SceneLoader::LoadScene({{"objects", Json::array({*ringNode})}}, "GameMini.json", e.activeSceneHandle());
  WeedRingManager* ring = WeedRingManager::Instance();
  ASSERT_NE(ring, nullptr);
  ASSERT_GT(OffCentreSeed(), 0);
  // 1/64 is exact in binary, so t gathers no rounding error and the last of the 6401 calls is at
  // exactly 100. Stepping through, and not jumping, lets the ring pass each stage in order.
  for (float t = 0.0f; t <= kShotTime; t += 1.0f / 64.0f) ring->UpdateRing(t);
  // Only after the loop, since the ring draws from the seeded sequence while it is being stepped.
  QorUtils::MyRandom::ResetSeed();
  ASSERT_TRUE(ring->isDanger());

  const Vector3 centre = ring->curDamagePoint;  // the camera frames the boundary
  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  // At a pitch of 55 degrees a camera 235 up looks at the ground 235 / tan(55) = 165 ahead, so
  // stepping back 165 puts the ring's centre mid-frame.
  camGo->transform()->set_position(centre + Vector3(0, 235, -165));
  camGo->transform()->set_eulerAngles(Vector3(55, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->farClipPlane = 1500;
  // Matches the fog, so distant ground fades into the background without a visible edge.
  cam->backgroundColor = RenderSettings::fogColor;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(55, -35, 0));
  auto* light = sun->AddComponent<Light>();
  // Must exceed the camera's 287 units to the centre for the city around the ring to keep its
  // shadows.
  light->shadowDistance = 500.0f;

  const std::filesystem::path out =
      std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "weed_ring.png";
  std::filesystem::remove(out);
  renderer->RequestCapture(out.string(), 1.2);  // the rings have faded in by then
  // 120 frames are 2 s, leaving 0.8 s of slack after the capture is due.
  for (int k = 0; k < 120 && !renderer->captureDone(); ++k) e.Tick(1.0f / 60.0f);
  ASSERT_TRUE(renderer->captureSucceeded());

  int w = 0, h = 0;
  std::string error;
  const std::vector<uint8_t> px = ReadImageRgba(out.string(), w, h, error);
  ASSERT_EQ(w, kWidth) << error;
  ASSERT_EQ(h, kHeight);
  // Reads the captured pixel under a world point; a point outside the view is clamped to the
  // border and yields that pixel.
  auto at = [&](const Vector3& p) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    const int x = std::clamp(static_cast<int>(s.x), 0, w - 1), y = std::clamp(static_cast<int>(s.y), 0, h - 1);
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  };
  // Around both circles, where no building stands in front: a red-pink foot of the wall and a
  // pale blue-white safe line.
  int red = 0, pale = 0;
  for (int k = 0; k < 24; ++k) {
    // Steps of 15 degrees: k = 6 gives a quarter turn, so dir is (0, 0, 1).
    const float a = static_cast<float>(k) / 24.0f * 2.0f * Mathf::PI;
    const Vector3 dir(std::cos(a), 0.0f, std::sin(a));
    // Half the diameter is the radius, and the small lift keeps the sample just above the ground.
    const Rgb foot = at(ring->curDamagePoint + dir * (ring->curDamageDiameter * 0.5f) + Vector3(0, 0.5f, 0));
    red += foot.r > 200 && foot.r > foot.g + 50 && foot.r > foot.b + 30;
    const Rgb line = at(ring->curSafePoint + dir * (ring->curSafeDiameter * 0.5f) + Vector3(0, 0.3f, 0));
    pale += line.b > 215 && line.g > 200 && line.b >= line.r;
  }
  // A third of the 24 directions is enough, as buildings may hide the others or they may fall
  // outside the frame.
  EXPECT_GE(red, 8) << "the boundary wall's foot";
  EXPECT_GE(pale, 8) << "the safe circle's line";
  EXPECT_LE(renderer->stats().drawCalls, 60);
  GameManager::WEED_OUT_MODE = false;
}
