#pragma once
#include <functional>
#include <string>

namespace engine {
class Text;
}

/// Typing on any label: the label's UITextType is added when it has none.
class UITextTypeUtility {
 public:
  static void TypeText(engine::Text* label, const std::string& text, float speed, std::function<void()> onComplete);
  static bool IsSkipable(engine::Text* label);
  static void SkipTypeText(engine::Text* label);
};
