/*
 * Subtracts frame time from the seconds left and formats the rest onto a label until it reaches
 * zero. StartTimer sets the duration and lifts the pause, Update does the counting, and the pause
 * flag is what ends it, whether by StopTimer or by running out.
 */
#include "game/ui/kit/UITextTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

using namespace engine;
using TT = UITextTimer::TIMER_TYPE;

ENGINE_COMPONENT(UITextTimer);

namespace {
std::string Two(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

void UITextTimer::Awake() {
  if (!textLabel) textLabel = GetComponent<Text>();
  if (activeAtStart) StartTimer(targetTimer, finishLabelString, "");
}

// An empty finishText or tag keeps the stored one, which is how Awake restarts with its own
// settings.
void UITextTimer::StartTimer(float timeSecond, const std::string& finishText, const std::string& tag) {
  if (!tag.empty()) timerTag = tag;
  if (!finishText.empty()) finishLabelString = finishText;
  timer = targetTimer = timeSecond;
  isPause = false;
}

void UITextTimer::StopTimer(bool forceTrigger) {
  // The seconds left stay as they are; forceTrigger raises the finish event early.
  isPause = true;
  if (forceTrigger) finishEvents.Invoke();
}

float UITextTimer::getPercentage() const {
  // No duration counts as complete, which also avoids dividing by zero. With 2.5 of 10 seconds
  // left the result is 0.75.
  if (targetTimer <= 0.0f) return 1.0f;
  return Mathf::Clamp01(1.0f - timer / targetTimer);
}

std::string UITextTimer::TextFor(float t) const {
  const double d = t;
  // Hours wrap at 24, so 90000 seconds read 01:00:00. For 3661.5 the parts are 1, 1 and 1, and
  // TIMER_MS adds 500.
  const long long hh = static_cast<long long>(std::floor(d / 3600.0)) % 24;
  const long long mm = static_cast<long long>(std::floor(d / 60.0)) % 60;
  const long long ss = static_cast<long long>(std::floor(d)) % 60;
  switch (timeType) {
    case TT::INTER: return std::to_string(static_cast<long long>(Mathf::Round(t)));
    // Taken from the running timer, not from t; Update passes that same timer.
    case TT::PERCENTAGE: return std::to_string(static_cast<int>(std::floor(getPercentage() * 100.0f))) + "%";
    case TT::TIMER_MINUTE: return Two(hh) + ":" + Two(mm);
    case TT::TIMER_SECOND: return Two(hh) + ":" + Two(mm) + ":" + Two(ss);
    case TT::TIMER_MS: {
      char ms[8];
      std::snprintf(ms, sizeof ms, "%03lld", static_cast<long long>(std::floor(d * 1000.0)) % 1000);
      return Two(hh) + ":" + Two(mm) + ":" + Two(ss) + ":" + ms;
    }
  }
  return {};
}

void UITextTimer::Update() {
  if (isPause) return;
  timer -= Time::deltaTime;
  if (timer <= 0.0f) {
    // Paused before the event, so a listener that calls StartTimer keeps its new countdown
    // running.
    isPause = true;
    finishEvents.Invoke();
    return;
  }
  if (Text* label = textLabel.get()) label->text = TextFor(timer);
}

UITextTimer* UITextTimer::Find(GameObject* root, const std::string& tag) {
  if (!root) return nullptr;
  for (UITextTimer* t : root->GetComponentsInChildren<UITextTimer>(true))
    if (t->timerTag == tag) return t;
  return nullptr;
}
