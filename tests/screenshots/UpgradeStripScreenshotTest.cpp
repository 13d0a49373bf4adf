/*
 * Draws the home screen offscreen and checks the upgrade strip twice: with its three tabs closed,
 * then with the middle one opened. SetUp writes the save before the scene starts and finds the
 * strip in it; Shoot runs the engine until a picture is saved and loads it into the fixture; At
 * then looks up colours in that picture by tab and widget path. At therefore needs a Shoot before
 * it, and reads the widget's present rect against the last picture taken.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiAll.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/MatchModules.h"
#include "game/ui/home/UIUpgradeButton.h"
#include "game/ui/home/UIUpgradeTab.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UITabGroup.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/screenshots/MatchSceneHome.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

using engine::testing::Rgb;

// The home screen of the match scene drawn offscreen at the phone's size, with coins to spend.
class UpgradeStripScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    GameSave::Data() = GameSave::SaveData();
    // Written before the scene starts, so the strip comes up with this purse and level; the price
    // checked at the end, 550, fits within the 600.
    GameSave::Data().gold = 600;
    GameSave::Data().levelBuildingDamage = 4;
    engine_ = screenshots::StartMatchSceneHome(renderer_);
    ASSERT_TRUE(engine_);
    // Stays null if there is no UI manager or no strip; the test asserts on it before anything
    // dereferences it.
    if (UIManager* ui = UIManager::Instance()) strip_ = ui->gameObject()->GetComponentInChildren<UIUpgradeTab>(false);
  }
  void TearDown() override { engine_.reset(); }

  // Captures the next frames into build/screenshots/`file` and reads it back.
  void Shoot(const char* file) {
    const std::filesystem::path out = std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / file;
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    // Due 0.6 s from the current clock, which also gives a tab that was just selected time to
    // open.
    renderer_->RequestCapture(out.string(), Time::time + 0.6);
    for (int f = 0; f < 600 && !renderer_->captureDone(); ++f) engine_->Tick(1.0f / 60.0f);
    ASSERT_TRUE(renderer_->captureSucceeded()) << out;
    std::string error;
    // Replaces the previous picture and its size, so colours of an earlier state must be sampled
    // before the next Shoot.
    pixels_ = ReadImageRgba(out.string(), w_, h_, error);
    ASSERT_EQ(w_, kWidth) << error;
  }
  // The colour at a point inside the object at `path` below the tab `tab`, as fractions of its rect.
  Rgb At(int tab, const std::string& path, float fx, float fy) {
    Transform* t = strip_->transform()->GetChild(tab);
    // An empty path means the tab's own rect.
    if (!path.empty()) t = t->Find(path);
    if (!t) {
      ADD_FAILURE() << "no " << path;
      // The failure is already recorded; the empty colour only lets the remaining checks run.
      return {};
    }
    Vector3 c[4];
    t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Interpolates between the left and right edges, then clamps: a rect from x = 20 to x = 120
    // with fx = 0.2 reads column 40.
    const int x = std::clamp(static_cast<int>(c[0].x + (c[2].x - c[0].x) * fx), 0, w_ - 1);
    const int y = std::clamp(static_cast<int>(c[0].y + (c[2].y - c[0].y) * fy), 0, h_ - 1);
    const size_t i = (static_cast<size_t>(y) * w_ + x) * 4;  // rows from the bottom, as the screen counts
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  std::unique_ptr<Engine> engine_;
  Renderer* renderer_ = nullptr;
  UIUpgradeTab* strip_ = nullptr;
  std::vector<uint8_t> pixels_;
  int w_ = 0, h_ = 0;
};

TEST_F(UpgradeStripScreenshot, ClosedTabsShowTheirColoursAndAnOpenTabItsPrice) {
  ASSERT_NE(strip_, nullptr) << "the home screen carries the upgrade strip";
  Shoot("upgrade_strip.png");
  // Sampled before Select below, while the "Collapsed" branch of each tab is the one on show.
  const Rgb income = At(0, "Collapsed/Ribbon", 0.2f, 0.5f), attack = At(1, "Collapsed/Ribbon", 0.2f, 0.5f),
            crowd = At(2, "Collapsed/Ribbon", 0.2f, 0.5f);
  EXPECT_GT(income.r, 200) << "orange income ribbon " << income;
  EXPECT_LT(income.b, 120) << income;
  EXPECT_GT(attack.r, attack.g + 80) << "red attack ribbon " << attack;
  EXPECT_GT(crowd.g, crowd.r + 80) << "teal crowd ribbon " << crowd;
  for (int tab = 0; tab < 3; ++tab) {
    Vector3 c[4];
    strip_->transform()->GetChild(tab)->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 0 holds the left edge and corner 2 the right, so each tab must fit the 540-pixel
    // width; height isn't checked.
    EXPECT_GE(c[0].x, 0.0f) << "tab " << tab << " on screen";
    EXPECT_LE(c[2].x, static_cast<float>(kWidth)) << "tab " << tab;
  }

  // Opens the middle tab; the second Shoot must follow, since At would otherwise look for the
  // expanded widgets in the closed picture.
  strip_->GetComponent<UITabGroup>()->Select(1);
  Shoot("upgrade_strip_open.png");
  const Rgb buy = At(1, "Expanded/Buttons/buy", 0.8f, 0.5f);
  EXPECT_GT(buy.g, buy.r + 50) << "green buy button " << buy;
  const Rgb value = At(1, "Expanded/ValueRow", 0.05f, 0.5f);
  // The smallest channel above 200 means a light, nearly neutral colour.
  EXPECT_GT(std::min({value.r, value.g, value.b}), 200) << "light value row " << value;
  EXPECT_EQ(strip_->transform()->GetChild(1)->gameObject()->GetComponent<UIUpgradeButton>()->upgradeCost, 550);
}

}  // namespace
