/*
 * Renders characters off screen and checks the saved picture for the colours that should be there.
 * Both tests build a scene in a fresh engine, let Capture tick it until the renderer has written a
 * PNG, and load that file into a Shot. World positions are then projected through the scene's
 * cameras, and the pixels around each resulting point are counted by hue. The first test judges
 * the gallery scene skin by skin, the second a crowd built in code, along with its draw calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/VatRenderer.h"
#include "game/core/models/AxeModelBuilder.h"
#include "game/core/models/CharacterGallery.h"
#include "game/core/models/CharacterModelLibrary.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

class Shot {
 public:
  // The error text is dropped, so a failed load is noticed only through the size. Check width()
  // before sampling, because At needs a non-empty picture to clamp into.
  explicit Shot(const std::filesystem::path& file) {
    std::string error;
    px_ = ReadImageRgba(file.string(), w_, h_, error);
  }
  int width() const { return w_; }
  int height() const { return h_; }
  // Points outside the picture read the nearest edge pixel, so a search square may hang over the
  // border. Rows are used without a flip, in the same order as WorldToScreenPoint's y. With a
  // width of 540, x 2 and y 1 give byte (540 + 2) * 4 = 2168.
  Color At(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1), y = std::clamp(y, 0, h_ - 1);
    const size_t i = (static_cast<size_t>(y) * w_ + x) * 4;
    return Color(px_[i] / 255.0f, px_[i + 1] / 255.0f, px_[i + 2] / 255.0f);
  }
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < px_.size(); i += 4) seen.insert(px_[i] << 16 | px_[i + 1] << 8 | px_[i + 2]);
    return seen.size();
  }
  /// Pixels in a square around a screen point in a light skin tone (warm, pale, lightly saturated).
  int SkinTonePixelsNear(const Vector3& screen, int radius) const {
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        float h, s, v;
        Color::RGBToHSV(At(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy), h, s, v);
        // Hue runs from 0 to 1, so this band is about 11 to 40 degrees. RGB 230, 190, 160 has hue
        // 0.07, saturation 0.30 and value 0.90 and counts; a strongly tinted face fails on hue or
        // on the saturation limit.
        if (h > 0.03f && h < 0.11f && s > 0.12f && s < 0.5f && v > 0.55f) ++n;
      }
    return n;
  }
  /// Pixels in a square around a screen point whose hue is the team colour's (saturated teams only).
  int TeamPixelsNear(const Vector3& screen, int radius, const Color& team) const {
    float th, ts, tv;
    Color::RGBToHSV(team, th, ts, tv);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        float h, s, v;
        Color::RGBToHSV(At(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy), h, s, v);
        float dh = std::abs(h - th);
        // Hue is a circle: 0.98 and 0.01 are 0.97 apart by subtraction but really 0.03, which
        // still matches a red team.
        dh = std::min(dh, 1.0f - dh);
        // Near-grey pixels have no meaningful hue, so they are left out before the hues are
        // compared.
        if (s > 0.3f && dh < 0.05f) ++n;
      }
    return n;
  }

 private:
  std::vector<uint8_t> px_;
  int w_ = 0, h_ = 0;
};

// Pale team colours can't be told apart by hue in the picture. The bar sits above the 0.3 that
// TeamPixelsNear asks of a pixel, which leaves room for lighting to wash the colour out.
bool Saturated(const Color& c) {
  float h, s, v;
  Color::RGBToHSV(c, h, s, v);
  return s > 0.45f;
}

std::filesystem::path Capture(Engine& e, Renderer* renderer, const std::string& name) {
  const auto out = std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / name;
  // A picture left by an earlier run would otherwise be read as this run's result if the capture
  // failed.
  std::filesystem::remove(out);
  renderer->RequestCapture(out.string(), 1.0);
  // Ninety ticks make 1.5 s, past the requested 1.0, and the bound keeps a capture that never
  // finishes from hanging the test.
  for (int f = 0; f < 90 && !renderer->captureDone(); ++f) e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(renderer->captureDone());
  EXPECT_TRUE(renderer->captureSucceeded());
  return out;
}

}  // namespace

TEST(CharacterGalleryScreenshot, EverySkinInItsTeamColourFromTheMatchCamera) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  // These settings are static, so values set by an earlier test would carry over into this
  // picture.
  RenderSettings::Reset();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("CharacterGallery"));
  e.Tick(1.0f / 60.0f);  // Start lines the characters up
  auto* gallery = GameObject::Find("Gallery")->GetComponent<CharacterGallery>();
  ASSERT_NE(gallery, nullptr);
  ASSERT_GE(gallery->placed().size(), 21u);

  const auto file = Capture(e, renderer, "character_gallery.png");
  Shot shot(file);
  ASSERT_EQ(shot.width(), kWidth);
  EXPECT_GT(shot.DistinctColours(), 300u) << "not a blank frame";
  const Camera& cam = *Camera::main();
  GameObject* closeUpGo = GameObject::Find("CloseUpCamera");
  ASSERT_NE(closeUpGo, nullptr);
  const Camera& closeUp = *closeUpGo->GetComponent<Camera>();
  int seen = 0, saturated = 0;
  for (const auto& p : gallery->placed()) {
    if (!Saturated(p.teamColor)) continue;
    ++saturated;
    // Close-up characters must be projected through the second camera, since both views end up in
    // the one picture. Their figures are larger there, hence the wider search: radius 20 covers 41
    // x 41 pixels, radius 8 only 17 x 17.
    const Vector3 chest = (p.closeUp ? closeUp : cam).WorldToScreenPoint(p.position + Vector3(0, 0.85f, 0));
    if (shot.TeamPixelsNear(chest, p.closeUp ? 20 : 8, p.teamColor) >= 4)
      ++seen;
    else
      ADD_FAILURE() << "skin " << p.skinId << " (" << p.clip << ") shows no team colour at its place";
  }
  EXPECT_EQ(seen, saturated);
  // The team colour stays on the cloth: close up, every face still shows its own skin tone.
  for (const auto& p : gallery->placed()) {
    if (!p.closeUp) continue;
    const Vector3 face = closeUp.WorldToScreenPoint(p.position + Vector3(0, 1.28f, -0.27f));  // facing -z
    EXPECT_GE(shot.SkinTonePixelsNear(face, 14), 100) << "skin " << p.skinId << " has a team-tinted face";
  }
}

TEST(CharacterGalleryScreenshot, ThreeHundredCharactersOfTenTeamsFromTheMatchCamera) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  RenderSettings::Reset();
  // A fixed seed repeats the same headings and clip arguments on every run.
  Random::InitState(5);

  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->set_position(Vector3(0, 48, -34));
  camGo->transform()->set_eulerAngles(Vector3(55, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 40;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(55, -35, 0));
  sun->AddComponent<Light>();
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->mesh = MeshBuilder::Plane(400, 400);
  ground->sharedMaterial = Material::CreateLit(Color(0.80f, 0.92f, 0.76f));
  auto* street = GameObject::Create("Street")->AddComponent<MeshRenderer>();
  street->mesh = MeshBuilder::Plane(12, 400);
  street->sharedMaterial = Material::CreateLit(Color(0.95f, 0.94f, 0.90f));
  // Lifted slightly, because two planes at the same height would flicker through each other.
  street->transform()->set_position(Vector3(0, 0.01f, 0));

  CharacterModelLibrary library(SkinTable::Load());
  const auto colors = CharacterGallery::TeamColors(library.skins().count());
  // Skin ids, also used as indices into colors. The final loop has no Saturated check, so choose
  // only teams with a strong colour.
  const int teams[10] = {1, 2, 3, 5, 6, 8, 9, 10, 11, 17};
  // Looking down 55 degrees from height 48, 58 units along the view end near (0, 0.5, -0.7), so
  // the ring of crowds is centred in the frame.
  const Vector3 centre = camGo->transform()->position() + camGo->transform()->forward() * 58.0f;
  // "run" stands twice, so of 30 followers 12 run and 6 play each other clip.
  const char* clips[] = {"run", "run", "walk", "throw", "shoot"};
  std::vector<Vector3> crowdCentres;
  AxeModelBuilder axes;
  for (int t = 0; t < 10; ++t) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(t) / 10.0f;
    const Vector3 c(centre.x + std::sin(a) * 13.0f, 0, centre.z + std::cos(a) * 9.0f);
    crowdCentres.push_back(c);
    const float heading = Random::Range(0.0f, 360.0f);
    // The square root keeps the followers evenly dense out to the rim: k = 0 stands in the middle,
    // k = 29 about 2.56 out. Steps of 2.4 radians, close to the golden angle, keep them from
    // lining up in spokes.
    for (int k = 0; k < 30; ++k) {
      // A loose disc of followers behind their leader.
      const float r = 2.6f * std::sqrt(static_cast<float>(k) / 30.0f), b = 2.4f * static_cast<float>(k);
      GameObject* go = library.CreateCharacter(teams[t], colors[teams[t]]);
      go->transform()->set_position(c + Vector3(std::sin(b) * r, 0, std::cos(b) * r));
      go->transform()->set_eulerAngles(Vector3(0, heading + Random::Range(-20.0f, 20.0f), 0));
      library.Get(teams[t], colors[teams[t]])
          .frames.Play(*go->GetComponent<VatRenderer>(), clips[k % 5], Random::Range(0.0f, 1.0f));
    }
    auto* axe = GameObject::Create("Axe")->AddComponent<MeshRenderer>();
    axe->mesh = axes.Get(colors[teams[t]]);
    axe->sharedMaterial = AxeModelBuilder::SharedMaterial();
    axe->transform()->set_position(c + Vector3(2.5f, 1.2f, -2.0f));
    axe->transform()->set_eulerAngles(Vector3(30.0f * static_cast<float>(t), 90, 0));
  }

  const auto file = Capture(e, renderer, "crowd_from_match_camera.png");
  Shot shot(file);
  ASSERT_EQ(shot.width(), kWidth);
  EXPECT_GT(shot.DistinctColours(), 300u) << "not a blank frame";
  // Ten crowds, ten axes, the ground and the street come to 22 at one draw each; drawing
  // characters singly would take hundreds.
  EXPECT_LT(renderer->stats().drawCalls, 30) << "each team's crowd is one instanced draw";
  for (int t = 0; t < 10; ++t) {
    const Vector3 s = cam->WorldToScreenPoint(crowdCentres[t] + Vector3(0, 0.8f, 0));
    EXPECT_GT(shot.TeamPixelsNear(s, 25, colors[teams[t]]), 60) << "team of skin " << teams[t];
  }
}
