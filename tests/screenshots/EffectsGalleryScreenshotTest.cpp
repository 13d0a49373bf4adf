// The effects gallery from the match camera's angle: every pooled effect on its pad, caught
// near its brightest moment. Writes screenshots/effects_gallery.png for a person to judge.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/world/EffectGallery.h"
#include "game/world/EffectManager.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr double kCaptureAt = 3.55;  // the second cycle: every pool has been used once

struct Rgb {
  int r, g, b;
};

}  // namespace

TEST(EffectsGalleryScreenshot, EveryEffectShowsOnItsPad) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  RenderSettings::Reset();
  Random::InitState(5);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  const int errors = Log::Count(LogLevel::Error), warnings = Log::Count(LogLevel::Warning);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("EffectsGallery"));
  EXPECT_EQ(Log::Count(LogLevel::Error), errors) << "every template loads";
  ASSERT_NE(EffectManager::Instance(), nullptr);
  auto* gallery = GameObject::Find("Gallery")->GetComponent<EffectGallery>();
  ASSERT_NE(gallery, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);

  const std::filesystem::path out =
      std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "effects_gallery.png";
  std::filesystem::remove(out);
  renderer->RequestCapture(out.string(), kCaptureAt);
  for (int f = 0; f < 400 && !renderer->captureDone(); ++f) e.Tick(1.0f / 60.0f);
  ASSERT_TRUE(renderer->captureDone());
  ASSERT_TRUE(renderer->captureSucceeded());
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings) << "no effect name went unanswered";

  int w = 0, h = 0;
  std::string error;
  const std::vector<uint8_t> px = ReadImageRgba(out.string(), w, h, error);
  ASSERT_EQ(w, kWidth) << error;
  ASSERT_EQ(h, kHeight);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;  // bottom row first, like screen points
    return Rgb{px[i], px[i + 1], px[i + 2]};
  };
  // Around each pad something other than the stage's green ground and pale pad must show.
  for (int i = 0; i < static_cast<int>(gallery->slots.size()); ++i) {
    const std::string& name = gallery->slots[i].name;
    const Vector3 s = cam->WorldToScreenPoint(gallery->SlotPosition(i) + Vector3(0, 1.5f, 0));
    int lit = 0;
    for (int dy = -45; dy <= 45; dy += 3)
      for (int dx = -45; dx <= 45; dx += 3) {
        const Rgb p = at(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
        const bool ground = p.g > p.r + 12 && p.g > p.b + 12;
        const bool pad = std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 20 && p.r > 200 && p.r < 245;
        if (!ground && !pad) ++lit;
      }
    EXPECT_GT(lit, 12) << name << " shows nothing around its pad";
  }
}
