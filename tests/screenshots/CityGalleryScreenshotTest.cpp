#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Core.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelManager.h"
#include "game/world/CityVisuals.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

std::filesystem::path ShotPath(const char* file) {
  return std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / file;
}

// What a picture's colours say: how many distinct ones, how much of it one colour covers, and
// which hues (twelve 30-degree sectors) cover at least half a percent of it with some saturation.
struct ColourSpread {
  size_t distinct = 0;
  float largestShare = 0.0f;
  int hues = 0;
};

ColourSpread Spread(const std::vector<uint8_t>& px) {
  std::map<uint32_t, int> counts;
  std::array<int, 12> hue{};
  const size_t n = px.size() / 4;
  for (size_t i = 0; i < px.size(); i += 4) {
    ++counts[px[i] << 16 | px[i + 1] << 8 | px[i + 2]];
    float h, s, v;
    Color::RGBToHSV(Color(px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f), h, s, v);
    if (s > 0.18f && v > 0.25f) ++hue[std::min(11, static_cast<int>(h * 12.0f))];
  }
  ColourSpread out;
  out.distinct = counts.size();
  int largest = 0;
  for (const auto& [c, k] : counts) largest = std::max(largest, k);
  out.largestShare = static_cast<float>(largest) / static_cast<float>(n);
  for (int k : hue) out.hues += k > static_cast<int>(n / 200) ? 1 : 0;
  return out;
}

// Renders the loaded scene once to `out` and returns the pixels.
std::vector<uint8_t> Shoot(Engine& e, Renderer& renderer, const std::filesystem::path& out) {
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  renderer.RequestCapture(out.string(), Time::time + 0.05);
  for (int f = 0; f < 30 && !renderer.captureDone(); ++f) e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(renderer.captureSucceeded()) << out;
  int w = 0, h = 0;
  std::string error;
  auto px = ReadImageRgba(out.string(), w, h, error);
  EXPECT_EQ(w, kWidth) << error;
  EXPECT_EQ(h, kHeight);
  return px;
}

void ExpectCheerful(const std::vector<uint8_t>& px, const char* what) {
  ASSERT_FALSE(px.empty()) << what;
  const ColourSpread s = Spread(px);
  EXPECT_GT(s.distinct, 800u) << what << ": not a blank frame";
  EXPECT_LT(s.largestShare, 0.5f) << what << ": one colour covers half the picture";
  EXPECT_GE(s.hues, 5) << what << ": the pastel palette should show several hues";
}

// The generated match city, when the generator has written one: at least a few buildings.
bool MatchCityExists() {
  std::ifstream in(std::filesystem::path(TAGALONG_TEST_ASSETS) / "scenes" / "GameMini.json");
  if (!in) return false;
  const Json scene = Json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects")) return false;
  for (const Json& o : scene["objects"])
    if (o.value("name", "") == "Buildings" && o.contains("children") && o["children"].size() >= 10) return true;
  return false;
}

class CityGalleryScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Layers::Reload();
  }
  void TearDown() override { RenderSettings::Reset(); }
};

}  // namespace

TEST_F(CityGalleryScreenshot, EveryLevelStyleCarAndACrossing) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Engine e;
  PhysicsWorld::Install(e);
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("CityGallery"));
  e.Tick(0.0f);  // the city dresses itself in Start
  ASSERT_NE(GameObject::Find("CityVisuals"), nullptr);
  ASSERT_NE(GameObject::Find("CityVisuals")->transform()->Find("Streets"), nullptr);
  const auto px = Shoot(e, *renderer, ShotPath("city_gallery.png"));
  ExpectCheerful(px, "gallery");
}

TEST_F(CityGalleryScreenshot, MatchCityFromAboveAndAtACrossing) {
  if (!MatchCityExists()) GTEST_SKIP() << "assets/scenes/GameMini.json has no generated city yet";
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Engine e;
  PhysicsWorld::Install(e);
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  // The match scene draws its seed from the clock otherwise: the player's leader then stood at the
  // crossing in some runs and not in others, and the street's colours with it.
  LevelManager::LockRandomSeed(1);
  const bool loaded = SceneManager::LoadSceneImmediate("GameMini");
  LevelManager::LockSeed = false;
  ASSERT_TRUE(loaded);
  ASSERT_NE(GameObject::Find("CityVisuals"), nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The city's colours are judged under the renderer's calibrated daylight, whatever sun the
  // match scene sets: a brighter sun bleaches every pastel toward white.
  if (Light* sun = Light::main()) sun->intensity = Light().intensity;
  cam->farClipPlane = 1500.0f;

  // The whole island from high up.
  RenderSettings::fogStartDistance = 400.0f;
  RenderSettings::fogEndDistance = 900.0f;
  cam->transform()->set_position(Vector3(0, 420, -300));
  cam->transform()->set_eulerAngles(Vector3(55, 0, 0));
  ExpectCheerful(Shoot(e, *renderer, ShotPath("city_overview.png")), "overview");

  // The match camera over the crossing nearest the centre.
  RenderSettings::Reset();
  Transform* crossings = GameObject::Find("CrossPoints")->transform();
  ASSERT_GT(crossings->childCount(), 0);
  Vector3 at = crossings->GetChild(0)->position();
  for (Transform* c : crossings->children())
    if (c->position().sqrMagnitude() < at.sqrMagnitude()) at = c->position();
  const float distance = 60.0f;
  cam->transform()->set_position(
      at + Vector3(0, distance * std::sin(55.0f * Mathf::Deg2Rad), -distance * std::cos(55.0f * Mathf::Deg2Rad)));
  cam->transform()->set_eulerAngles(Vector3(55, 0, 0));
  const auto street = Shoot(e, *renderer, ShotPath("city_street.png"));
  ExpectCheerful(street, "street");
  std::printf("street view: %d draw calls\n", renderer->stats().drawCalls);
}
