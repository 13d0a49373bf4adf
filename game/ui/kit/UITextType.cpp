/*
 * Types a text onto a label one character at a time, treating markup as units that take no typing
 * time. SetText keeps a stripped copy for skipping and starts the Type routine, which builds
 * currentText and shows it after each character. SkipTypeText stops that routine and shows the
 * stripped copy. The utility functions at the end find the typer on a label, and TypeText adds one
 * when there is none.
 */
#include "game/ui/kit/UITextType.h"

#include <cstdlib>

#include "engine/core/Core.h"
#include "game/ui/kit/UITextTypeUtility.h"

using namespace engine;

ENGINE_COMPONENT(UITextType);

namespace {
constexpr const char* kSpeed = "[speed=";
constexpr size_t kSpeedLength = 7;
constexpr float kFallbackSpeed = 0.05f;
constexpr size_t kColorTagLength = 16;  // "<color=#RRGGBBAA" without its ">"
constexpr size_t kBracketCodeLength = 8;

// The position may equal the length, as it does in Type when a tag ends the text, and then nothing
// matches; beyond the length compare throws.
bool At(const std::string& s, size_t i, const char* what) { return s.compare(i, std::strlen(what), what) == 0; }

// The whole string must be a number: "0.1" passes, "0.1x" and an empty string fail.
bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == '\0';
}

// Bytes of the UTF-8 character starting with `lead`, so a CJK character is typed whole.
size_t CharLength(unsigned char lead) {
  // Tested from the highest down, since a lead of 0xE4 also passes the 0xC0 test; it gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

std::string UITextType::StripSpeedMarkup(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.size() - i >= kSpeedLength && At(text, i, kSpeed)) {
      const size_t close = text.find(']', i);
      // An unclosed mark swallows the rest of the text, just as it does in Type, so a skipped text
      // and a typed one agree.
      i = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void UITextType::Awake() {
  if (!label) label = GetComponent<Text>();
  if (activeAtStart) StartRoutine(StartDelayed());
}

Routine UITextType::StartDelayed() {
  co_await WaitForSeconds{delay};
  Text* l = label.get();
  // Added by the utility, which types its own text: the label's start text is not ours to retype.
  if (!l || !activeAtStart || running_) co_return;
  const std::string text = l->text;
  l->text.clear();
  // The negative speed keeps defaultSpeed.
  SetText(text, -1.0f);
}

void UITextType::Show(const std::string& text) {
  if (Text* l = label.get()) l->text = text;
}

void UITextType::SetText(const std::string& text, float speed) {
  if (speed > 0.0f) defaultSpeed = speed;
  finalText = StripSpeedMarkup(text);
  Show("");
  // Two routines would both write currentText and the label, so the old one goes first.
  if (typing_) StopRoutine(typing_);
  running_ = true;
  typing_ = StartRoutine(Type(text));
}

void UITextType::SkipTypeText() {
  if (typing_) StopRoutine(typing_);
  typing_ = {};
  running_ = false;
  Show(finalText);
  if (onCompleteCallback) onCompleteCallback();
}

// The text is taken by value because the routine outlives the call, and with it the caller's
// string.
Routine UITextType::Type(std::string t) {
  float s = defaultSpeed;
  currentText.clear();
  std::string open;
  for (size_t i = 0; i < t.size();) {
    if (At(t, i, kSpeed)) {
      const size_t close = t.find(']', i);
      const size_t end = close == std::string::npos ? t.size() : close;
      float parsed = 0.0f;
      // "[speed=0.1]" changes the wait for the characters after it; an empty or unreadable number
      // gives the fallback.
      s = ParseNumber(t.substr(i + kSpeedLength, end - i - kSpeedLength), parsed) ? parsed : kFallbackSpeed;
      i = close == std::string::npos ? t.size() : close + 1;
      continue;
    }
    // Eight characters from "[" to "]" are copied in one go. The speed test has to precede this
    // one, as "[speed=]" is also eight long.
    if (t[i] == '[' && i + kBracketCodeLength - 1 < t.size() && t[i + kBracketCodeLength - 1] == ']') {
      currentText += t.substr(i, kBracketCodeLength);
      i += kBracketCodeLength;
      continue;
    }
    bool tag = false;
    if (At(t, i, "<b>") || At(t, i, "<i>")) {
      currentText += t.substr(i, 3);
      open = t.substr(i + 1, 1);
      i += 3;
      tag = true;
    } else if (At(t, i, "<color=#") && i + kColorTagLength < t.size() && t[i + kColorTagLength] == '>') {
      currentText += t.substr(i, kColorTagLength);
      i += kColorTagLength;
      open = "color";
      tag = true;
    } else if (At(t, i, "<size=")) {
      const size_t close = t.find('>', i);
      float size = 0.0f;
      // A size that does not parse is no tag, and its characters are typed like others.
      if (close != std::string::npos && ParseNumber(t.substr(i + 6, close - i - 6), size)) {
        currentText += t.substr(i, close - i + 1);
        i = close + 1;
        open = "size";
        tag = true;
      }
    }
    // Runs after an opening tag too, so a closing tag right behind it is taken in the same pass.
    for (const std::string& name : closeTags) {
      const std::string closing = "</" + name + ">";
      if (At(t, i, closing.c_str())) {
        currentText += closing;
        i += closing.size();
        open.clear();
        tag = true;
        break;
      }
    }
    if (tag) continue;
    // The limit keeps a character cut off at the end of the text from running past it.
    const size_t n = std::min(CharLength(static_cast<unsigned char>(t[i])), t.size() - i);
    currentText += t.substr(i, n);
    i += n;
    // A temporary closing tag keeps the markup balanced at each step: "<b>He" is shown as
    // "<b>He</b>".
    Show(open.empty() ? currentText : currentText + "</" + open + ">");
    OnTyping.Invoke();
    co_await WaitForSeconds{s};
  }
  // Cleared before the listeners run, so a SetText made by one of them is not marked as finished.
  running_ = false;
  OnTypeComplete.Invoke();
  if (onCompleteCallback) onCompleteCallback();
}

namespace {
UITextType* TypeOf(Text* label) {
  if (!label) return nullptr;
  auto* t = label->GetComponent<UITextType>();
  if (t) return t;
  t = label->gameObject()->AddComponent<UITextType>();
  // StartDelayed tests this flag again after its wait, so a typer added here leaves the label's
  // own text alone even if Awake has already started that routine.
  t->activeAtStart = false;
  t->label = label;
  return t;
}
}  // namespace

void UITextTypeUtility::TypeText(Text* label, const std::string& text, float speed, std::function<void()> onComplete) {
  UITextType* t = TypeOf(label);
  // A null label ends here, without calling onComplete.
  if (!t) return;
  t->SetText(text, speed);
  t->SetOnComplete(std::move(onComplete));
}

bool UITextTypeUtility::IsSkipable(Text* label) {
  // Looks without adding, so asking about a label that has no typer gives false and leaves it
  // unchanged.
  auto* t = label ? label->GetComponent<UITextType>() : nullptr;
  return t && t->IsSkipable();
}

void UITextTypeUtility::SkipTypeText(Text* label) {
  if (auto* t = label ? label->GetComponent<UITextType>() : nullptr) t->SkipTypeText();
}
