/*
 * Glides a number towards its target and rewrites the label as it goes. Setting a target calls
 * Scroll, which raises isScrolling at once or after a wait; Update then closes the gap until it is
 * small enough to snap, and raises scrollEndEvent. Text passes from Format through TextFor to
 * WriteText, which touches the label only when the result differs.
 */
#include "game/ui/kit/UIRollNumber.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

using namespace engine;
using VT = UIRollNumber::VALUE_TYPE;

ENGINE_COMPONENT(UIRollNumber);

namespace {
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
std::string Whole(float v) { return Fixed(Mathf::Round(v) + 0.0f, 0); }  // no "-0"
std::string Two(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Puts a comma where the digits left are a multiple of three: 1234567 becomes 1,234,567. The sign
// comes off first, or -123 would turn into "-,123".
std::string Grouped(float v) {
  std::string digits = Whole(v);
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Tests the largest unit first, so 1500 gives "1.50K" and 2500000 gives "2.50M". Values under a
// thousand, negative ones included, are written whole.
std::string Kmbt(float v) {
  if (v >= FLT_MAX) return "MAX";
  const double d = v;
  if (d >= 1e12) return Fixed(d / 1e12, 2) + "T";
  if (d >= 1e9) return Fixed(d / 1e9, 2) + "B";
  if (d >= 1e6) return Fixed(d / 1e6, 2) + "M";
  if (d >= 1e3) return Fixed(d / 1e3, 2) + "K";
  return Whole(v);
}
}  // namespace

std::string UIRollNumber::Format(float v, VALUE_TYPE type) {
  const double t = v;
  // 3725 seconds split into 1, 2 and 5: TIMER folds the hours into minutes for "62:05", TIMER_FULL
  // gives "1:02:05".
  const long long hours = static_cast<long long>(std::floor(t / 3600.0));
  const long long minutes = static_cast<long long>(std::floor(std::fmod(t, 3600.0) / 60.0));
  const long long seconds = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
  switch (type) {
    case VT::INTEGER: return Whole(v);
    case VT::FIXED_2: return Fixed(v, 2);
    case VT::FIXED_1: return Fixed(v, 1);
    case VT::TIMER: return Two(hours * 60 + minutes) + ":" + Two(seconds);
    case VT::TIMER_FULL: return std::to_string(hours) + ":" + Two(minutes) + ":" + Two(seconds);
    case VT::PERCENTAGE: return Whole(v * 100.0f) + "%";
    case VT::KMBT_FIXED2: return Kmbt(v);
    case VT::THOUSAND_SEPARATOR: return Grouped(v);
    case VT::CUSTOMER: return {};
  }
  return {};
}

std::string UIRollNumber::TextFor(float v) const {
  std::string s = Format(v, valueType);
  if (formatTemplate.find(REPLACE_STRING) != std::string::npos) {
    std::string out = formatTemplate;
    const std::string key = REPLACE_STRING;
    // The search resumes behind the inserted text, so that text is never searched for the
    // placeholder. A template without a placeholder is ignored.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + s.size()))
      out.replace(at, key.size(), s);
    s = out;
  }
  // Goes in front of the whole template, and zero gets it too.
  if (v >= 0.0f && showPlusSymbol) s = "+" + s;
  return s;
}

void UIRollNumber::WriteText() {
  if (valueType == VT::CUSTOMER) return;
  Text* label = textLabel.get();
  if (!label) return;
  std::string s = TextFor(value);
  if (label->text != s) label->text = std::move(s);
}

void UIRollNumber::Awake() {
  if (!textLabel) textLabel = GetComponent<Text>();
  if (!playAtStart) return;
  WriteText();
  Scroll();
}

void UIRollNumber::set_targetValue(float v) {
  _targetValue = v;
  Scroll();
}

void UIRollNumber::Scroll() {
  if (isScrolling) return;  // the running glide heads for the new target
  if (runWaitTimer > 0.0f) {
    // A wait is already pending, and its glide will read whatever target is set by then.
    if (isDelayWait) return;
    isDelayWait = true;
    wait_ = StartRoutine(DelayedStart());
    return;
  }
  isScrolling = true;
}

Routine UIRollNumber::DelayedStart() {
  co_await WaitForSeconds{runWaitTimer};
  isDelayWait = false;
  isScrolling = true;
}

void UIRollNumber::ForceSetValue(float v) {
  // Stop must come first: it copies the old target into value, and it clears isScrolling, which
  // would make Scroll return early. The glide then started has no distance to cover and serves to
  // raise scrollEndEvent.
  Stop();
  value = v;
  _targetValue = v;
  Scroll();
  WriteText();
}

void UIRollNumber::Stop() {
  // Stopping jumps to the target instead of freezing midway, and raises no event.
  value = _targetValue;
  if (wait_) StopRoutine(wait_);
  wait_ = {};
  isDelayWait = false;
  isScrolling = false;
  WriteText();
}

void UIRollNumber::Update() {
  if (!isScrolling) return;
  // With lerpValue 0.1 at 60 frames a second, a glide from 0 to 100 shows 10, then 19.
  value = Mathf::Lerp(value, _targetValue, Time::deltaTime * 60.0f * lerpValue);
  WriteText();
  if (std::fabs(value - _targetValue) <= 0.001f) {
    value = _targetValue;
    // Cleared before the event, so a listener that sets a new target can start another glide.
    isScrolling = false;
    scrollEndEvent.Invoke();
  }
}
