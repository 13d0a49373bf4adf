#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

/// The automatic player's hands on the windows: when the pause, extra-time, result or defeat
/// window is open, it waits a moment as a person would, then clicks the button that moves the
/// game on with real pointer events at the button's place on screen.
class WindowPilot : public engine::Behaviour {
 public:
  bool takeExtraTime = true;  // the extra-time offer: watch the video, or decline it
  float readSeconds = 1.2f;   // real seconds a window is looked at before its button is pressed
  float retrySeconds = 1.0f;  // real seconds before pressing again when a press changed nothing

  /// The button name the pilot presses in the open window, or "" when no window asks for one.
  std::string WantedButton() const;

  void Update() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("takeExtraTime", takeExtraTime);
    v("readSeconds", readSeconds);
    v("retrySeconds", retrySeconds);
  }

 private:
  engine::GameObject* OpenWindow() const;
  bool pressed_ = false;
  engine::Vector2 at_;
  int windowId_ = 0;     // instance id of the window being looked at
  float looked_ = 0.0f;  // real seconds it has been looked at
};
