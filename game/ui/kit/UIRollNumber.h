#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

/// A number that glides to its target and is written in one of several styles (crowd sizes, the
/// gold counter, prices).
class UIRollNumber : public engine::Behaviour {
 public:
  enum class VALUE_TYPE {
    INTEGER = 0,
    FIXED_2 = 1,
    TIMER = 2,
    TIMER_FULL = 3,
    PERCENTAGE = 4,
    KMBT_FIXED2 = 5,
    THOUSAND_SEPARATOR = 6,
    FIXED_1 = 7,
    CUSTOMER = 8
  };
  static constexpr const char* REPLACE_STRING = "{{0}}";

  engine::Ref<engine::Text> textLabel;  // this object's own label when unset
  float value = 0.0f;                   // shown now
  bool showPlusSymbol = false;
  float lerpValue = 0.1f;  // glide factor per 1/60 s
  bool playAtStart = true;
  float runWaitTimer = 0.0f;  // seconds before a glide starts
  std::string formatTemplate = "{{0}}";
  VALUE_TYPE valueType = VALUE_TYPE::INTEGER;
  bool isScrolling = false;
  bool isDelayWait = false;
  engine::UiEvent<> scrollStartEvent;  // not raised by the widget
  engine::UiEvent<> scrollEndEvent;

  float targetValue() const { return _targetValue; }
  void set_targetValue(float v);
  void ScrollTo(float target) { set_targetValue(target); }
  void Scroll();
  void ForceSetValue(float v);
  void Stop();

  /// `v` in the style `type` (CUSTOMER gives an empty text).
  static std::string Format(float v, VALUE_TYPE type);
  /// The whole label text for `v`: formatted, in the template, with the plus sign.
  std::string TextFor(float v) const;

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("textLabel", textLabel);
    v("value", value);
    v("showPlusSymbol", showPlusSymbol);
    v("targetValue", _targetValue);
    v("lerpValue", lerpValue);
    v("playAtStart", playAtStart);
    v("runWaitTimer", runWaitTimer);
    v("formatTemplate", formatTemplate);
    v("valueType", valueType);
  }

 private:
  void WriteText();
  engine::Routine DelayedStart();
  float _targetValue = 0.0f;
  engine::RoutineHandle wait_;
};

NLOHMANN_JSON_SERIALIZE_ENUM(UIRollNumber::VALUE_TYPE,
                             {{UIRollNumber::VALUE_TYPE::INTEGER, "INTEGER"},
                              {UIRollNumber::VALUE_TYPE::FIXED_2, "FIXED_2"},
                              {UIRollNumber::VALUE_TYPE::TIMER, "TIMER"},
                              {UIRollNumber::VALUE_TYPE::TIMER_FULL, "TIMER_FULL"},
                              {UIRollNumber::VALUE_TYPE::PERCENTAGE, "PERCENTAGE"},
                              {UIRollNumber::VALUE_TYPE::KMBT_FIXED2, "KMBT_FIXED2"},
                              {UIRollNumber::VALUE_TYPE::THOUSAND_SEPARATOR, "THOUSAND_SEPARATOR"},
                              {UIRollNumber::VALUE_TYPE::FIXED_1, "FIXED_1"},
                              {UIRollNumber::VALUE_TYPE::CUSTOMER, "CUSTOMER"}})
