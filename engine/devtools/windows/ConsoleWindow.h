#pragma once
#include <string>

#include "engine/devtools/windows/ConsoleModel.h"

struct ImGuiInputTextCallbackData;

namespace engine {

/// The console window (backquote or F1): the log in level colours with a filter and auto-scroll,
/// a command line with history (up/down) and Tab completion, and the command list behind "?".
class ConsoleWindow {
 public:
  /// Draws the window when open; `scale` is the DPI factor for the first-use size.
  void Draw(float scale);
  /// Opens or closes the window; opening puts the keyboard in the command line.
  void Toggle();

  ConsoleModel& model() { return model_; }
  bool open = false;

 private:
  static int InputCallback(ImGuiInputTextCallbackData* data);
  void DrawCommandList();

  ConsoleModel model_;
  std::string input_;
  bool autoScroll_ = true;
  bool scrollToBottom_ = true;
  bool focusInput_ = false;
};

}  // namespace engine
