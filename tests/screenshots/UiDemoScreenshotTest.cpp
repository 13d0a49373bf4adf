/*
 * Loads the UIDemo scene in a headless app with an offscreen GL context, captures one frame at 1 s
 * and checks the colour of chosen widgets against where the layout says they are. Inside turns a
 * widget path and fractions of its rect into a screen point, and Picture returns the pixel there,
 * so a failure can mean wrong drawing or wrong layout. The test brings up App itself, which must
 * outlive the engine and everything installed on it. Without a display or a GL context it skips.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Core.h"
#include "engine/platform/App.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAll.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

using engine::testing::Rgb;

// Owns the RGBA bytes of a captured frame and answers in the screen's own coordinates, so points
// from Inside can be passed without flipping y.
class Picture {
 public:
  Picture(std::vector<uint8_t> px, int w, int h) : px_(std::move(px)), w_(w), h_(h) {}
  Rgb At(float x, float y) const {
    // Clamping makes a point beyond the frame read the nearest edge pixel, so the index stays
    // within the buffer.
    const int xi = std::clamp(static_cast<int>(x), 0, w_ - 1), yi = std::clamp(static_cast<int>(y), 0, h_ - 1);
    const size_t i = (static_cast<size_t>(yi) * w_ + xi) * 4;
    return {px_[i], px_[i + 1], px_[i + 2]};
  }
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    // Packs the three channels into one key and ignores alpha: (1, 2, 3) becomes 0x010203, or
    // 66051.
    for (size_t i = 0; i < px_.size(); i += 4) seen.insert(px_[i] << 16 | px_[i + 1] << 8 | px_[i + 2]);
    return seen.size();
  }

 private:
  std::vector<uint8_t> px_;
  int w_, h_;
};

// A point inside a laid-out rect, as fractions of it (0, 0 bottom-left), in screen pixels.
Vector2 Inside(const std::string& path, float fx, float fy) {
  GameObject* root = GameObject::Find("UIDemo");
  Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) {
    // Records the failure but lets the test go on; the caller then samples the bottom-left pixel,
    // so further colour failures after a "no ..." message are only its echo.
    ADD_FAILURE() << "no " << path;
    return Vector2::zero;
  }
  Vector3 c[4];
  t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
  // Corner 0 is bottom-left and corner 2 top-right. With edges at x = 100 and x = 300, fx = 0.12
  // gives 100 + 200 * 0.12 = 124.
  return Vector2(c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy);
}

}  // namespace

TEST(UiDemoScreenshot, EveryWidgetDrawsWhereTheLayoutPutsIt) {
  const char* display = std::getenv("DISPLAY");
  // Checked before App::Init, so a machine without a display skips and doesn't fail.
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (run under scripts/run-xvfb)";
  AppOptions ao;
  ao.headless = true;
  ao.offscreenGL = true;
  ao.width = kWidth;
  ao.height = kHeight;
  ao.msaa = false;
  ASSERT_TRUE(App::Init(ao));
  if (!App::glContext()) {
    // Init has already succeeded here, so it is undone before the skip returns from the test.
    App::Shutdown();
    GTEST_SKIP() << "no GL context";
  }
  Screen::SetSize(App::drawableWidth(), App::drawableHeight());
  {
    Time::Reset();
    // Lives in an inner scope so that the engine is destroyed while the GL context still exists,
    // before App::Shutdown below.
    Engine e;
    Renderer* renderer = Renderer::Install(e);
    ASSERT_NE(renderer, nullptr);
    TweenManager::Install(e);
    UiSystem* ui = UiSystem::Install(e);
    // Loaded after the renderer, tweens and UI are installed, so that the scene comes up with its
    // systems in place.
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("UIDemo"));
    const std::filesystem::path out =
        std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "ui_demo.png";
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    renderer->RequestCapture(out.string(), 1.0);
    // Ninety frames are 1.5 s, half a second of slack past the capture time.
    for (int f = 0; f < 90 && !renderer->captureDone(); ++f) e.Tick(1.0f / 60.0f);
    ASSERT_TRUE(renderer->captureSucceeded());
    EXPECT_LE(ui->stats().drawCalls, 10) << "batched by texture and material";
    EXPECT_GE(ui->stats().drawCalls, 1);

    int w = 0, h = 0;
    std::string error;
    std::vector<uint8_t> pixels = ReadImageRgba(out.string(), w, h, error);
    Picture shot(std::move(pixels), w, h);
    ASSERT_EQ(w, kWidth) << error;
    ASSERT_EQ(h, kHeight);
    EXPECT_GT(shot.DistinctColours(), 500u) << "not a blank frame";

    const Rgb sky = shot.At(4, kHeight - 4);
    // Here and below, channels are compared with a margin, which pins the hue while leaving the
    // exact shade free to change.
    EXPECT_GT(sky.b, sky.r + 60) << "sky-blue backdrop " << sky;

    const Rgb play = shot.At(Inside("Buttons/Play", 0.12f, 0.5f).x, Inside("Buttons/Play", 0.12f, 0.5f).y);
    EXPECT_GT(play.g, play.r + 60) << "green PLAY button " << play;
    EXPECT_GT(play.g, play.b + 40) << play;
    const Vector2 quitAt = Inside("Buttons/Quit", 0.12f, 0.5f);
    const Rgb quit = shot.At(quitAt.x, quitAt.y);
    EXPECT_GT(quit.r, quit.g + 80) << "red QUIT button " << quit;
    const Vector2 shopAt = Inside("Buttons/Shop", 0.12f, 0.5f);
    const Rgb shop = shot.At(shopAt.x, shopAt.y);
    EXPECT_GT(shop.r, 200) << "yellow SHOP button " << shop;
    EXPECT_GT(shop.g, 150) << shop;
    EXPECT_LT(shop.b, 120) << shop;

    const Vector2 ribbonAt = Inside("Ribbon", 0.15f, 0.6f);
    const Rgb ribbon = shot.At(ribbonAt.x, ribbonAt.y);
    EXPECT_GT(ribbon.g, ribbon.r + 60) << "teal title ribbon " << ribbon;
    EXPECT_GT(ribbon.b, ribbon.r + 40) << ribbon;

    // The timer at t = 1 s has 42 s of 60 left: the fill covers the right side, not the top-left.
    const Vector2 ringRight = Inside("Cards/Timer/Fill", 0.93f, 0.5f);
    const Rgb filled = shot.At(ringRight.x, ringRight.y);
    EXPECT_GT(filled.r, 220) << "yellow radial fill " << filled;
    EXPECT_LT(filled.b, 140) << filled;
    const Vector2 ringTopLeft = Inside("Cards/Timer/Fill", 0.2f, 0.8f);
    const Rgb empty = shot.At(ringTopLeft.x, ringTopLeft.y);
    EXPECT_GT(empty.b, 200) << "the unfilled track is light grey-blue " << empty;

    // The circle mask: the picture's square corner shows the white card behind, its middle the
    // picture (a teal-green scene).
    const Vector2 corner = Inside("Cards/Minimap/Mask/Picture", 0.04f, 0.04f);
    const Rgb behind = shot.At(corner.x, corner.y);
    // Testing the smallest channel forces all three above 225, so a bright but tinted colour
    // fails.
    EXPECT_GT(std::min({behind.r, behind.g, behind.b}), 225) << "masked-out corner " << behind;
    const Vector2 middle = Inside("Cards/Minimap/Mask/Picture", 0.5f, 0.88f);
    const Rgb picture = shot.At(middle.x, middle.y);
    EXPECT_LT(picture.r, 200) << "inside the circle " << picture;

    // The player's row of the recycled list is the highlighted one.
    auto* list = GameObject::Find("List")->GetComponent<RecyclingList>();
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->shownIndices().size(), 7u) << "50 rows, a handful of items";
    RectTransform* you = list->ItemFor(3);
    ASSERT_NE(you, nullptr);
    Vector3 c[4];
    you->GetWorldCorners(c);
    // The row comes from the list and not from a path, so Inside can't be used; this is the same
    // interpolation, at 55 % of the width and half the height.
    const Rgb highlight = shot.At(c[0].x + (c[2].x - c[0].x) * 0.55f, (c[0].y + c[2].y) / 2);
    EXPECT_GT(highlight.r, 230) << "cream highlight " << highlight;
    EXPECT_LT(highlight.b, highlight.r - 20) << highlight;
  }
  App::Shutdown();
}
