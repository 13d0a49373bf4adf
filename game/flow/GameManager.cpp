#include "game/flow/GameManager.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/BaseAdManager.h"
#include "game/services/SdkConfig.h"
#include "game/services/SocialWrapper.h"

using namespace engine;
using namespace QorEvents;
using QorNative::Ads::AdManagerWrapper;
using QorNative::Analytics::AnalyticsWrapper;

namespace {

void Report(const std::string& event) { AnalyticsWrapper::Instance()->Report(event); }

/// Runs a screen step when its entry is there; a missing screen is said once, then skipped quietly.
template <class Fn, class... A>
void Step(const Fn& entry, const char* what, A... args) {
  if (entry) {
    entry(args...);
    return;
  }
  Log::WarningOnce(std::string("flow-screen:") + what,
                   std::string("no ") + what + " in this scene; that step is skipped");
}

}  // namespace

void GameManager::Awake() {
  instance_ = this;
  // The match manager asks for the half-time pause through this; it resolves the scene's controller
  // when called, so it stays right across reloads.
  LevelManager::HalfTimePauseHandler = [] {
    if (auto* gm = GameManager::Instance()) gm->PauseGame();
  };
  auto* ads = AdManagerWrapper::Instance();
  if (!hasInited) {
    hasInited = true;
    ads->Init();
    // The local stand-in's test window covers the game like a real interstitial: it holds the music.
    if (auto* local = dynamic_cast<QorNative::Ads::BaseAdManager*>(ads)) {
      local->pauseMusic = [] { AudioManager::Instance()->PauseBGM(); };
      local->resumeMusic = [] { AudioManager::Instance()->RemuseBGM(); };
    }
    if (useGameSave) GameSave::Load();
  }
  ads->LoadFullscreenAd();
  ShowBannerAd();
}

void GameManager::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::GameComplete, this, &GameManager::OnCompleteGame);
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, this, &GameManager::OnFailedGame);
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerRankBarUpdateFinished, this, &GameManager::OnCheckAppRate);
}

void GameManager::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::GameComplete, this, &GameManager::OnCompleteGame);
  GlobalEvent::Removelistener(GlobalEvents::GameFailed, this, &GameManager::OnFailedGame);
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerRankBarUpdateFinished, this, &GameManager::OnCheckAppRate);
}

void GameManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void GameManager::StartGame() {
  FlowScreens& screens = FlowScreens::Current();
  Step(screens.lockUserTouch, "window manager", false);
  Step(screens.resetCameraOffset, "match camera");
  GameSave::SaveData& save = GameSave::Data();
  save.playCount += 1;  // saved with the next save
  Report("start");
  if (save.playCount <= 5) Report("playcount" + std::to_string(save.playCount));
  Step(screens.closeHome, "home window");
  Step(screens.setMainHudActive, "main HUD window", true);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
}

void GameManager::PauseGame() { Step(FlowScreens::Current().openPause, "pause window"); }

void GameManager::OnFailedGame(int killByTeamId) {
  FlowScreens& screens = FlowScreens::Current();
  Step(screens.setMainHudActive, "main HUD window", false);
  Step(screens.openDefeat, "defeat window", killByTeamId);
  Report("death");
}

void GameManager::OnCompleteGame() {
  FlowScreens& screens = FlowScreens::Current();
  Step(screens.setMainHudActive, "main HUD window", false);
  Step(screens.openResult, "result window");
}

void GameManager::ShowFullscreenAd(std::function<void()> callback) {
  if (SdkConfig::Instance().adSettings.inter_ad_enabled) {
    AdManagerWrapper::Instance()->ShowFullscreenAd(std::move(callback));
    return;
  }
  if (callback) callback();
}

void GameManager::ShowBannerAd() {
  if (SdkConfig::Instance().adSettings.banner_ad_enabled) AdManagerWrapper::Instance()->ShowBannerAd();
}

void GameManager::HideBanner() {
  if (SdkConfig::Instance().adSettings.banner_ad_enabled) AdManagerWrapper::Instance()->HideBannerAd();
}

void GameManager::ResetGame() {
  // A second press while the reload is on its way would queue a second reload and a second ad.
  if (resetPending_) return;
  resetPending_ = true;
  ShowFullscreenAd();
  StartRoutine(ReloadAfterDelay());
}

Routine GameManager::ReloadAfterDelay() {
  co_await WaitForSeconds{kResetDelay};
  if (auto* audio = AudioManager::Existing()) audio->Stop();
  if (auto* tweens = TweenManager::Installed()) tweens->KillAll();
  Scene scene = SceneManager::GetActiveScene();
  // A scene outside the build list (a developer scene) has no index; reload it by name instead.
  if (scene.buildIndex >= 0)
    SceneManager::LoadScene(scene.buildIndex);
  else
    SceneManager::LoadScene(scene.name);
}

void GameManager::GoToCollectScene() { SceneManager::LoadScene("GameCollect"); }

void GameManager::OnCheckAppRate() {
  GameSave::SaveData& save = GameSave::Data();
  if (save.hasAppRated || save.level <= 1) return;
  QorNative::Social::SocialWrapper::Instance()->ShowRatingDialog();
  save.hasAppRated = true;  // saved with the next save
}

void GameManager::ForceGameOver() {
  if (auto* level = LevelManager::Instance()) level->timer.StartTimer(5.0f);
}

ENGINE_COMPONENT(GameManager);
