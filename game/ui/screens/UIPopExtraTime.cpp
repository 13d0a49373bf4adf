/*
 * Offers extra time while the match is paused and turns the player's answer into one of two
 * outcomes. A watched video resumes the match with a new clock; a close press, an unwatched video
 * or the end of the countdown goes to Decline, which runs the callback. `decided_` makes the first
 * outcome final, and Init clears it for the next offer.
 */
#include "game/ui/screens/UIPopExtraTime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "game/core/LevelManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/ScreenServices.h"

using namespace engine;

ENGINE_COMPONENT(UIPopExtraTime);

int UIPopExtraTime::CountdownDigit(float elapsed) {
  // Starting from 6 and clamping to 5 keeps the 5 up for the whole first second: 0 and 1.0 seconds
  // give 5, 1.5 gives 4, and 5.9 gives 0.
  return static_cast<int>(std::floor(std::clamp(6.0f - elapsed, 0.0f, 5.0f)));
}

void UIPopExtraTime::Awake() {
  Ref<UIPopExtraTime> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

void UIPopExtraTime::Init(std::function<void()> callback) {
  onSelectCallback = std::move(callback);
  decided_ = false;
  videoAsked_ = false;
  if (LevelManager* level = LevelManager::Instance()) level->PauseGame();
  AnimateEnter();
  timer.StartTimer(kDecideSeconds);
  if (Text* digit = mNumberText.get()) {
    digit->gameObject()->SetActive(true);
    digit->text = std::to_string(CountdownDigit(0.0f));
  }
}

void UIPopExtraTime::AnimateEnter() {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
}

void UIPopExtraTime::AnimateExit() {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopEnd();
}

void UIPopExtraTime::Update() {
  if (!timer.IsRunning()) return;
  timer.Tick(Time::deltaTime);
  Text* digit = mNumberText.get();
  if (timer.OnFinished()) {
    if (digit) digit->gameObject()->SetActive(false);
    Decline();
    return;
  }
  if (digit) digit->text = std::to_string(CountdownDigit(timer.ElapseTime()));
}

void UIPopExtraTime::OnButtonDown(const std::string& type) {
  if (decided_) return;
  PlayButtonSound("btn_click");
  if (type == "close") {
    Decline();
  } else if (type == "video") {
    if (videoAsked_) return;  // one video at a time: more presses while it plays change nothing
    videoAsked_ = true;
    // The countdown must not run out and decline the offer while the video plays.
    timer.paused = true;
    ReportEvent("extratime");
    Ref<UIPopExtraTime> self(this);
    RequestRewardVideo([self](bool watched) {
      Log::Info("[Video rewarded] callback {}", watched ? "True" : "False");
      if (auto* w = self.get()) w->OnVideo(watched);
    });
  }
}

void UIPopExtraTime::OnVideo(bool watched) {
  videoAsked_ = false;
  // A close press can settle the offer before the video answers; a late answer must not resume
  // that match.
  if (decided_) return;
  if (!watched) {
    Decline();
    return;
  }
  // The callback is not run on this path, since it would end the match that was just extended.
  decided_ = true;
  timer.paused = true;
  if (LevelManager* level = LevelManager::Instance()) {
    level->ResumeGame();
    level->hasRebirth = true;
    level->timer.StartTimer(kExtraSeconds);
  }
  AnimateExit();
}

void UIPopExtraTime::Decline() {
  // Once: the countdown and a press in the same frame must not end the match twice.
  if (decided_) return;
  decided_ = true;
  timer.paused = true;
  AnimateExit();
  // Moved to a local and cleared before the call, so a callback that opens the offer again through
  // Init does not lose the one it has just stored.
  std::function<void()> callback = std::move(onSelectCallback);
  onSelectCallback = nullptr;
  if (callback) callback();
}
