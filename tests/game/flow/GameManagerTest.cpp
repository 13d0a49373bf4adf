/*
 * Drives the flow controller through small scenes written to a temporary content folder, and
 * checks which windows open, which ads are requested, which reports go out and when the scene
 * reloads. The fixture registers recording ad, analytics and social services with the engine, so
 * requests can be counted afterwards. Tests act by calling the controller or by dispatching global
 * events it listens to, and tick the engine at a fixed step when a delayed reload is due. The save
 * record, the settings, the event listeners and the start-up flag are shared by the process, so
 * set-up clears them before it builds the engine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/SdkConfig.h"
#include "game/services/SocialWrapper.h"
#include "game/ui/kit/UIManager.h"
#include "tests/support/RecordingAnalytics.h"

using namespace engine;
using namespace QorEvents;
namespace fs = std::filesystem;

namespace {

// An ad facade that, like the SDK's, answers an interstitial only when it closes, which here is never.
struct RecordingAds : QorNative::Ads::IADManager {
  // Kept in call order, one entry per recorded request.
  std::vector<std::string> calls;
  void Init() override { calls.push_back("Init"); }
  void LoadBannerAd() override {}
  void LoadFullscreenAd() override { calls.push_back("LoadFullscreenAd"); }
  void LoadRewardVideoAd() override {}
  void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
  void HideBannerAd() override { calls.push_back("HideBannerAd"); }
  void ShowFullscreenAd() override { calls.push_back("ShowFullscreenAd"); }
  // The callback is dropped, so a test can see that the controller does not call it itself. Both
  // overloads record the same name and are counted together.
  void ShowFullscreenAd(std::function<void()>) override { calls.push_back("ShowFullscreenAd"); }
  void ShowRewardVideoAd() override {}
  void ShowRewardVideoAd(std::function<void(bool)>) override {}
  bool IsRewardVideoReady() override { return false; }
  int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

// Counts the prompts, so that a repeated one shows up.
struct RecordingSocial : QorNative::Social::ISocial {
  int dialogs = 0;
  void ShowRatingDialog() override { ++dialogs; }
};

// A content folder with one small match scene carrying the flow controller, preferences beside it,
// and the services recorded instead of answered.
class GameManagerTest : public ::testing::Test {
 protected:
  // The content root and the preferences are in place before the engine is built, and the services
  // are registered before a test loads a scene, because the controller already asks for ads while
  // it starts.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-flow-gm-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets/scenes");
    fs::create_directories(dir_ / "assets/config");
    std::ofstream(dir_ / "assets/scenes/FlowTest.json")
        << R"({"objects":[{"name":"GameManager","components":[{"type":"GameManager"}]}]})";
    // The same with a window root: the HUD, the pause, defeat and result windows and the blocker.
    std::ofstream(dir_ / "assets/scenes/FlowWindows.json") << R"({"objects":[
      {"name":"GameManager","components":[{"type":"GameManager"}]},
      {"name":"UI","components":[{"type":"UIManager","mUILockMask":"#UI/Lock"}],"children":[
        {"name":"Hud","active":false,"components":[{"type":"UIGameMain"}]},
        {"name":"Pause","active":false,"components":[{"type":"UIGamePaused"}]},
        {"name":"Defeat","active":false,"components":[{"type":"UIGameDieOut"}]},
        {"name":"Result","active":false,"components":[{"type":"UIGameResult"}]},
        {"name":"Lock"}]}]})";
    // Has a window manager but no windows under it, for the case where the result window cannot
    // open.
    std::ofstream(dir_ / "assets/scenes/FlowNoResult.json") << R"({"objects":[
      {"name":"GameManager","components":[{"type":"GameManager"}]},
      {"name":"UI","components":[{"type":"UIManager"}]}]})";
    Resources::SetRoot(dir_ / "assets");
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    SdkConfig::Destroy();
    GameSave::Destroy();
    GlobalEvent::Dispose();
    // Makes the next scene load count as the first of the process, so the one-time start-up runs
    // again in each test.
    GameManager::hasInited = false;
    Log::ResetForTests();
    engine_ = std::make_unique<Engine>();
    engine_->services().Provide<QorNative::Ads::IADManager>(&ads_);
    engine_->services().Provide<QorNative::Analytics::IAnalytics>(&analytics_);
    engine_->services().Provide<QorNative::Social::ISocial>(&social_);
  }
  // The engine goes first, so that scene objects are torn down while the listeners, settings and
  // save record they may use still exist. The content root then returns to the shared test assets
  // for the tests that follow.
  void TearDown() override {
    engine_.reset();
    GlobalEvent::Dispose();
    SdkConfig::Destroy();
    GameSave::Destroy();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    fs::remove_all(dir_);
  }
  // Ticks at 60 frames a second, so half a second is 30 ticks. The small margin keeps rounding in
  // the summed time from adding one tick more.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) engine_->Tick(1.0f / 60.0f);
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result; a caller that needs
  // the controller checks the pointer. The default scene has no window root.
  GameManager* LoadScene(const char* name = "FlowTest") {
    EXPECT_TRUE(SceneManager::LoadSceneImmediate(name));
    return GameManager::Instance();
  }
  // A window missing from the scene counts as closed.
  static bool Open(const char* window) {
    GameObject* go = GameObject::Find(window);
    return go && go->activeInHierarchy();
  }
  int Reports(const std::string& name) const {
    return static_cast<int>(std::count(analytics_.reports.begin(), analytics_.reports.end(), name));
  }

  fs::path dir_;
  RecordingAds ads_;
  RecordingAnalytics analytics_;
  RecordingSocial social_;
  // Declared after the services, whose addresses it was given, so it would be destroyed before
  // them even without the reset in TearDown.
  std::unique_ptr<Engine> engine_;
};

TEST_F(GameManagerTest, StartUpRunsOncePerProcessAdsOnEveryLoad) {
  GameSave::Data().gold = 7;
  GameSave::Save();
  // The memory copy is zeroed after saving, so a 7 seen after the load can only have come from the
  // stored record.
  GameSave::Data().gold = 0;
  ASSERT_NE(LoadScene(), nullptr);
  EXPECT_EQ(GameSave::Data().gold, 7);  // loaded
  GameSave::Data().gold = 50;           // earned in the match, not saved yet

  GameManager* first = GameManager::Instance();
  // Kept as a number, because the first controller is gone after the reload and its pointer may no
  // longer be used.
  const int firstId = first->GetInstanceID();
  first->ResetGame();
  Run(GameManager::kResetDelay + 0.1);
  GameManager* second = GameManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_EQ(GameSave::Data().gold, 50);  // the reload did not read the stored record again
  EXPECT_EQ(ads_.Count("Init"), 1);
  // Two scene loads mean two interstitial requests and two banners, against a single Init.
  EXPECT_EQ(ads_.Count("LoadFullscreenAd"), 2);
  EXPECT_EQ(ads_.Count("ShowBannerAd"), 2);
}

// Whoever takes the callback must call it: the ad service when an ad is requested, the controller
// itself when interstitials are off. If neither did, the caller would wait forever.
TEST_F(GameManagerTest, WithTheInterstitialOffTheCallbackRunsAtOnce) {
  GameManager* gm = LoadScene();
  int called = 0;
  gm->ShowFullscreenAd([&] { ++called; });
  EXPECT_EQ(called, 0);  // enabled: the facade owns the callback now
  EXPECT_EQ(ads_.Count("ShowFullscreenAd"), 1);

  // Switched off only after the scene has loaded, so the banner shown at start-up still counts as
  // one below.
  SdkConfig::Instance().adSettings.inter_ad_enabled = false;
  SdkConfig::Instance().adSettings.banner_ad_enabled = false;
  gm->ShowFullscreenAd([&] { ++called; });
  gm->ShowFullscreenAd();  // no callback: nothing to call, nothing shown
  gm->ShowBannerAd();
  gm->HideBanner();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ads_.Count("ShowFullscreenAd"), 1);
  EXPECT_EQ(ads_.Count("ShowBannerAd"), 1);  // only the start-up one
  EXPECT_EQ(ads_.Count("HideBannerAd"), 0);
}

// The number in the report is the count after the start: 4 earlier starts give playcount5, while 5
// give no milestone. The count itself goes on rising past that point.
TEST_F(GameManagerTest, PlayCountMilestonesStopAfterTheFifthStart) {
  GameManager* gm = LoadScene();
  struct Case {
    int before;
    std::vector<std::string> reports;
  };
  for (const Case& c :
       {Case{0, {"start", "playcount1"}}, Case{4, {"start", "playcount5"}}, Case{5, {"start"}}, Case{41, {"start"}}}) {
    GameSave::Data().playCount = c.before;
    // Each case must see only its own reports.
    analytics_.reports.clear();
    gm->StartGame();
    EXPECT_EQ(analytics_.reports, c.reports) << "after " << c.before << " starts";
    EXPECT_EQ(GameSave::Data().playCount, c.before + 1);
  }
}

// Follows one match from start to result, with the windows taken from the scene that has them all.
TEST_F(GameManagerTest, StartAndEndOpenTheWindowsInOrder) {
  int readies = 0;
  GlobalEvent::Addlistener(GlobalEvents::GameReady, GlobalDelegate<>(&readies, [&] { ++readies; }));
  GameManager* gm = LoadScene("FlowWindows");
  ASSERT_NE(UIManager::Instance(), nullptr);
  EXPECT_FALSE(Open("Lock"));  // hidden when the manager came up
  // Puts the touch blocker up, so that the next check shows StartGame taking it down.
  UIManager::Instance()->LockUserTouch(true);

  gm->StartGame();
  EXPECT_FALSE(Open("Lock"));
  EXPECT_TRUE(Open("Hud"));
  EXPECT_EQ(readies, 1);
  gm->PauseGame();
  EXPECT_TRUE(Open("Pause"));
  // A defeat closes the HUD as well as opening its own window.
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, 3);
  EXPECT_FALSE(Open("Hud"));
  EXPECT_TRUE(Open("Defeat"));
  EXPECT_EQ(Reports("death"), 1);
  GlobalEvent::Dispatcher(GlobalEvents::GameComplete);
  EXPECT_TRUE(Open("Result"));
  EXPECT_EQ(Reports("finish"), 1);
  EXPECT_EQ(GameSave::Data().level, 1);  // the result window pays and saves as it opens
  // With the windows all present, nothing along the way may warn.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// Five steps would want a window here: two starts, a defeat, a completion and a pause. Together
// they may log one warning, and GameReady must still go out on both starts.
TEST_F(GameManagerTest, WithoutAWindowManagerTheFlowGoesOnAndSaysSoOnce) {
  int readies = 0;
  GlobalEvent::Addlistener(GlobalEvents::GameReady, GlobalDelegate<>(&readies, [&] { ++readies; }));
  GameManager* gm = LoadScene();
  gm->StartGame();
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
  EXPECT_EQ(readies, 1);
  gm->StartGame();
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, 0);
  GlobalEvent::Dispatcher(GlobalEvents::GameComplete);
  gm->PauseGame();
  EXPECT_EQ(readies, 2);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// The result window normally takes the player onwards. When it cannot open, the controller reloads
// the scene by itself, which shows as a new instance id once the delay has passed.
TEST_F(GameManagerTest, AResultWindowThatCannotOpenStillLeadsHome) {
  GameManager* first = LoadScene("FlowNoResult");
  const int firstId = first->GetInstanceID();
  GlobalEvent::Dispatcher(GlobalEvents::GameComplete);
  Run(GameManager::kResetDelay + 0.1);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_NE(GameManager::Instance()->GetInstanceID(), firstId);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // the result window, once
}

// Level 1 is too early, level 2 brings the prompt and sets hasAppRated, and at level 3 that flag
// holds it back.
TEST_F(GameManagerTest, TheRatingPromptComesOnceFromTheSecondFinishedMatch) {
  LoadScene();
  GameSave::Data().level = 1;
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerRankBarUpdateFinished);
  EXPECT_EQ(social_.dialogs, 0);
  GameSave::Data().level = 2;
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerRankBarUpdateFinished);
  EXPECT_EQ(social_.dialogs, 1);
  EXPECT_TRUE(GameSave::Data().hasAppRated);
  GameSave::Data().level = 3;
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerRankBarUpdateFinished);
  EXPECT_EQ(social_.dialogs, 1);
}

TEST_F(GameManagerTest, ResetShowsAnAdThenReloadsOnceAfterHalfASecond) {
  GameManager* first = LoadScene("FlowWindows");
  const int firstId = first->GetInstanceID();
  first->ResetGame();
  first->ResetGame();  // a second press before the reload
  EXPECT_EQ(ads_.Count("ShowFullscreenAd"), 1);
  // Stops 0.1 seconds short of the delay, where the old controller must still be in charge; the
  // later 0.2 seconds end 0.1 past it.
  Run(GameManager::kResetDelay - 0.1);
  EXPECT_EQ(GameManager::Instance()->GetInstanceID(), firstId);
  // Each controller start requests one interstitial, so the rise in this count equals the number
  // of reloads.
  const int loadsBefore = ads_.Count("LoadFullscreenAd");
  Run(0.2);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_NE(GameManager::Instance()->GetInstanceID(), firstId);
  EXPECT_EQ(ads_.Count("LoadFullscreenAd"), loadsBefore + 1);  // one reload, not two
  // The reload returns to the scene that was active, not to a fixed one.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "FlowWindows");

  // The old controller stopped listening when its scene went: one result window, not two.
  GlobalEvent::Dispatcher(GlobalEvents::GameComplete);
  EXPECT_EQ(Reports("finish"), 1);
}

}  // namespace
