// The collection city as the player sees it: grey where nothing is won yet, in colour where the
// buildings were won, and the reveal of a newly won one. The pictures land in build/screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/collect/BuildingManager.h"
#include "game/collect/BuildingViewManager.h"
#include "game/collect/UICollectState.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/MatchModules.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;

fs::path ShotPath(const std::string& file) {
  return fs::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / file;
}

// Share of the middle of the picture (clear of the panel at the top and the arrow at the right) in the
// red, pink and violet hues of the buildings' own colours: the ground is green, the sea blue and the sand yellow, so
// these come from coloured buildings.
float WarmShare(const std::vector<uint8_t>& px) {
  int warm = 0, seen = 0;
  for (int y = 300; y < 660; ++y)
    for (int x = 0; x < 420; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
      if (i + 3 >= px.size()) continue;
      float h, s, v;
      Color::RGBToHSV(Color(px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f), h, s, v);
      warm += s > 0.3f && v > 0.3f && (h < 0.1f || h > 0.72f);
      ++seen;
    }
  return seen ? static_cast<float>(warm) / static_cast<float>(seen) : 0.0f;
}

class CollectCityScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Layers::Reload();
    dir_ = fs::path(::testing::TempDir()) / ("collect-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Prefs::Open(dir_ / "prefs.json");
    QorEvents::GlobalEvent::Dispose();
    GameManager::hasInited = true;  // the save below is the whole story
  }
  void TearDown() override {
    RenderSettings::Reset();
    QorEvents::GlobalEvent::Dispose();
    fs::remove_all(dir_);
  }

  // The collection scene over a save where building i is `state(i)`, shot after `seconds`.
  template <class F>
  std::vector<uint8_t> Shoot(F state, float seconds, const std::string& file,
                             const std::function<void()>& beforeShot = {},
                             const std::function<void()>& afterShot = {}) {
    Engine e;
    InstallMatchModules(e, false);
    Renderer* renderer = Renderer::Install(e);
    UiSystem::Install(e);
    EXPECT_NE(renderer, nullptr);
    if (!renderer) return {};
    GameSave::Data() = GameSave::SaveData();
    std::vector<int>& save = GameSave::Data().unlockBuildings;
    save.resize(200);
    for (int i = 0; i < 200; ++i) save[i] = state(i);
    EXPECT_TRUE(SceneManager::LoadSceneImmediate("GameCollect"));
    if (beforeShot) {
      e.Tick(1.0f / 60.0f);
      beforeShot();
    }
    const fs::path out = ShotPath(file);
    fs::create_directories(out.parent_path());
    fs::remove(out);
    renderer->RequestCapture(out.string(), seconds);
    for (int f = 0; f < 600 && !renderer->captureDone(); ++f) e.Tick(1.0f / 60.0f);
    EXPECT_TRUE(renderer->captureSucceeded()) << out;
    if (afterShot) afterShot();
    focusedAfterShot =
        CollectMode::BuildingViewManager::Instance() && CollectMode::BuildingViewManager::Instance()->isFocusToBuilding;
    int w = 0, h = 0;
    std::string error;
    auto px = ReadImageRgba(out.string(), w, h, error);
    EXPECT_EQ(w, kWidth) << error;
    EXPECT_EQ(h, kHeight);
    return px;
  }

  fs::path dir_;
  bool focusedAfterShot = false;
};

TEST_F(CollectCityScreenshot, TheCityIsGreyUntilItsBuildingsAreWon) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  const auto grey = Shoot([](int) { return 0; }, 0.3f, "collect_grey.png");
  const auto won = Shoot([](int i) { return i % 2 == 0 ? 3 : 0; }, 0.3f, "collect_half_won.png");
  ASSERT_FALSE(grey.empty());
  ASSERT_FALSE(won.empty());
  const float g = WarmShare(grey), c = WarmShare(won);
  EXPECT_GT(c, g * 4.0f + 0.005f) << "grey city " << g << ", half won " << c;
}

TEST_F(CollectCityScreenshot, ANewlyWonBuildingIsRevealedWithTheCameraOnIt) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  // Ten won and seen, three waiting to be revealed; 1.6 s in, the first of them has its colour.
  const auto px =
      Shoot([](int i) { return i < 10                            ? 3
                               : (i == 40 || i == 60 || i == 80) ? 2
                                                                 : 0; }, 1.6f, "collect_reveal.png");
  ASSERT_FALSE(px.empty());
  EXPECT_TRUE(focusedAfterShot);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < px.size(); i += 4) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "not a blank frame";
}

TEST_F(CollectCityScreenshot, TheSecondCityShowsLockedWithTheWayBackAndTheHelp) {
  TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
  CollectMode::UICollectState* panel = nullptr;
  bool locked = false, left = false, right = true, bar = true, help = false;
  const auto px = Shoot([](int i) { return i % 3 == 0 ? 3 : 0; }, 1.0f, "collect_locked_city.png",
                        [&panel] {
                          GameObject* go = GameObject::Find("UICollectState");
                          panel = go ? go->GetComponent<CollectMode::UICollectState>() : nullptr;
                          ASSERT_NE(panel, nullptr);
                          panel->OnButtonDown("next_scene");
                          panel->OnButtonDown("show_help_tips");
                        },
                        [&] {
                          ASSERT_NE(panel, nullptr);
                          locked = panel->mLockState.get()->activeInHierarchy();
                          left = panel->mLeftButton.get()->activeInHierarchy();
                          right = panel->mRightButton.get()->activeInHierarchy();
                          bar = panel->mProgressBarRoot.get()->activeInHierarchy();
                          help = panel->mHelpTipsBar.get()->activeInHierarchy();
                        });
  ASSERT_FALSE(px.empty());
  EXPECT_TRUE(locked);
  EXPECT_TRUE(left);
  EXPECT_FALSE(right);
  EXPECT_FALSE(bar);
  EXPECT_TRUE(help);
}

}  // namespace
