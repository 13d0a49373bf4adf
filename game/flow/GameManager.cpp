#include "game/flow/GameManager.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/BaseAdManager.h"
#include "game/services/SdkConfig.h"
#include "game/services/SocialWrapper.h"
#include "game/ui/hud/UIGameMain.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGameDieOut.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/world/CameraManager.h"

using namespace engine;
using namespace QorEvents;
using QorNative::Ads::AdManagerWrapper;
using QorNative::Analytics::AnalyticsWrapper;

namespace {

void Report(const std::string& event) { AnalyticsWrapper::Instance()->Report(event); }

UIManager* Windows() {
  UIManager* ui = UIManager::Instance();
  if (!ui)
    Log::WarningOnce("flow-no-window-manager", "GameManager: no window manager in this scene; windows are skipped");
  return ui;
}

// A window the scene cannot give is said once and skipped: the flow goes on without it.
template <class T>
T* Window(const char* what) {
  UIManager* ui = Windows();
  T* w = ui ? ui->GetWindow<T>() : nullptr;
  if (ui && !w)
    Log::WarningOnce(std::string("flow-window:") + what,
                     std::string("GameManager: no ") + what + " in this scene; that step is skipped");
  return w;
}

void SetMainHudActive(bool on) {
  UIManager* ui = Windows();
  if (!ui) return;
  if (on) {
    Window<UIGameMain>("main HUD window");
    return;
  }
  if (auto* hud = ui->FindOpenWindow<UIGameMain>()) hud->gameObject()->SetActive(false);
}

// The home window's type belongs to the home screen; it is closed by name so that this file
// does not depend on it: a type "UIHome" handling the message "Close".
void CloseHome() {
  UIManager* ui = UIManager::Instance();
  const ComponentType* home = TypeRegistry::Find("UIHome");
  if (!ui || !home) return;
  if (Component* w = ui->GetWindow(home)) w->gameObject()->SendMessage("Close");
}

}  // namespace

void GameManager::Awake() {
  instance_ = this;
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
  if (UIManager* ui = Windows()) ui->LockUserTouch(false);
  if (CameraManager* camera = CameraManager::Instance()) camera->offset = Vector3::zero;
  GameSave::SaveData& save = GameSave::Data();
  save.playCount += 1;  // saved with the next save
  Report("start");
  if (save.playCount <= 5) Report("playcount" + std::to_string(save.playCount));
  CloseHome();
  SetMainHudActive(true);
  GlobalEvent::Dispatcher(GlobalEvents::GameReady);
}

void GameManager::PauseGame() {
  if (auto* pause = Window<UIGamePaused>("pause window")) pause->Init();
}

void GameManager::OnFailedGame(int killByTeamId) {
  SetMainHudActive(false);
  Report("death");
  // The defeat window ends in the reset; without one the game must still get back home.
  if (auto* defeat = Window<UIGameDieOut>("defeat window"))
    defeat->Init(killByTeamId);
  else if (UIManager::Instance())
    ResetGame();
}

void GameManager::OnCompleteGame() {
  SetMainHudActive(false);
  if (auto* result = Window<UIGameResult>("result window"))
    result->Init();
  else if (UIManager::Instance())
    ResetGame();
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
