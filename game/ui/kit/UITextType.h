#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

/// Types a text into a label character by character. Rich-text tags arrive whole and an open tag
/// is closed after every step, so the label never shows a broken tag; "[speed=S]" in the text
/// changes the seconds per character from there on.
class UITextType : public engine::Behaviour {
 public:
  bool activeAtStart = true;
  float delay = 0.1f;          // seconds before typing what the label holds at start
  float defaultSpeed = 0.05f;  // seconds per character
  engine::UiEvent<> OnTyping;
  engine::UiEvent<> OnTypeComplete;
  engine::Ref<engine::Text> label;
  std::string currentText;  // typed so far, tags included
  std::string finalText;    // the whole text without speed markup
  std::function<void()> onCompleteCallback;

  static inline const std::vector<std::string> openTags{"b", "i"};
  static inline const std::vector<std::string> closeTags{"b", "i", "size", "color"};

  /// Types `text`; a `speed` that is not above 0 keeps `defaultSpeed`, otherwise becomes it.
  void SetText(const std::string& text, float speed);
  void SkipTypeText();
  bool IsSkipable() const { return running_; }
  void SetOnComplete(std::function<void()> callback) { onCompleteCallback = std::move(callback); }
  /// `text` without its "[speed=...]" markup.
  static std::string StripSpeedMarkup(const std::string& text);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("activeAtStart", activeAtStart);
    v("delay", delay);
    v("defaultSpeed", defaultSpeed);
    v("label", label);
  }

 private:
  engine::Routine StartDelayed();
  engine::Routine Type(std::string text);
  void Show(const std::string& text);
  engine::RoutineHandle typing_;
  bool running_ = false;  // a typing routine has text left
};
