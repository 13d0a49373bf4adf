#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

/// Counts a time down on a label and raises `finishEvents` at zero.
class UITextTimer : public engine::Behaviour {
 public:
  enum class TIMER_TYPE { INTER = 0, PERCENTAGE = 1, TIMER_MINUTE = 2, TIMER_SECOND = 3, TIMER_MS = 4 };

  engine::Ref<engine::Text> textLabel;
  std::string finishLabelString;  // stored only
  TIMER_TYPE timeType = TIMER_TYPE::TIMER_SECOND;
  std::string timerTag;
  float timer = 0.0f;        // seconds left
  float targetTimer = 9.9f;  // the full duration
  bool isPause = true;
  engine::UiEvent<> finishEvents;
  bool activeAtStart = false;
  static inline std::map<std::string, UITextTimer*> timers;  // kept for callers by tag; unused

  void StartTimer(float timeSecond, const std::string& finishText, const std::string& tag);
  void StopTimer(bool forceTrigger);
  float getPercentage() const;
  /// The label text for `t` seconds left.
  std::string TextFor(float t) const;
  /// The first timer below `root` whose tag is `tag`, or null.
  static UITextTimer* Find(engine::GameObject* root, const std::string& tag);

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("textLabel", textLabel);
    v("finishLabelString", finishLabelString);
    v("timeType", timeType);
    v("timerTag", timerTag);
    v("targetTimer", targetTimer);
    v("activeAtStart", activeAtStart);
  }
};

NLOHMANN_JSON_SERIALIZE_ENUM(UITextTimer::TIMER_TYPE, {{UITextTimer::TIMER_TYPE::INTER, "INTER"},
                                                       {UITextTimer::TIMER_TYPE::PERCENTAGE, "PERCENTAGE"},
                                                       {UITextTimer::TIMER_TYPE::TIMER_MINUTE, "TIMER_MINUTE"},
                                                       {UITextTimer::TIMER_TYPE::TIMER_SECOND, "TIMER_SECOND"},
                                                       {UITextTimer::TIMER_TYPE::TIMER_MS, "TIMER_MS"}})
