/*
 * Pauses the match on Init and resumes it a short delay after the close button is pressed. The
 * press goes through OnButtonDown, which may show an advertisement, then ResumeGame, which starts
 * the Resume routine. The `resuming_` flag guards both entries.
 */
#include "game/ui/screens/UIGamePaused.h"

#include "engine/core/Core.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/ScreenServices.h"

using namespace engine;

ENGINE_COMPONENT(UIGamePaused);

void UIGamePaused::Awake() {
  Ref<UIGamePaused> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

void UIGamePaused::Init() {
  if (LevelManager* level = LevelManager::Instance()) level->PauseGame();
  AnimateEnter();
}

void UIGamePaused::AnimateEnter() {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
  if (UIGroupAnimate* group = mUIGroupAnimate.get()) group->PopStart();
}

void UIGamePaused::AnimateExit() {
  if (UIGroupAnimate* group = mUIGroupAnimate.get()) group->PopEnd();
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopEnd();
}

void UIGamePaused::OnButtonDown(const std::string& type) {
  if (type != "close" || resuming_) return;
  PlayButtonSound("btn_click");
  ReportEvent("continue");
  // The flag is set whether or not a GameManager was there to show the advertisement, so this
  // window object asks at most once.
  if (!hasPlayFullscreen) {
    if (GameManager* gm = GameManager::Instance()) gm->ShowFullscreenAd();
    hasPlayFullscreen = true;
  }
  ResumeGame();
}

void UIGamePaused::ResumeGame() {
  // A second press while the window closes would resume twice and replay the exit.
  if (resuming_) return;
  resuming_ = true;
  StartRoutine(Resume());
}

Routine UIGamePaused::Resume() {
  // The buttons go off before the wait, so the window takes no clicks during the half second in
  // which it is still fully open. The match moves again just before the exit animation starts.
  SetWindowButtonsInteractable(gameObject(), false);
  co_await WaitForSeconds{kResumeDelay};
  if (LevelManager* level = LevelManager::Instance()) level->ResumeGame();
  AnimateExit();
}
