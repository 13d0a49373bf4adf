#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

/// The automatic player's hands on the windows. When the pause, extra-time, result or defeat
/// window is open, it waits a moment as a person would, then clicks the button that moves the
/// game on; when the home screen shows and it is asked to start matches, it closes a rank-up
/// window over it and clicks start at once. Every click is a real pointer press and release at the button's place on
/// screen. A simulated ad over the game is left to whoever watches ads (--watch-ads): the pilot waits.
class WindowPilot : public engine::Behaviour {
 public:
  bool takeExtraTime = true;    // the extra-time offer: watch the video, or decline it
  bool pressStart = false;      // click the home screen's start as soon as it shows
  bool pressEndWindows = true;  // move the pause, extra-time, result and defeat windows on
  float readSeconds = 1.2f;     // real seconds a window is looked at before its button is pressed
  float retrySeconds = 1.0f;    // real seconds before pressing again when a press changed nothing
  /// Whatever else the automatic player does on the home screen goes first: start waits until
  /// this says it is done (unset: nothing to wait for).
  std::function<bool()> readyToStart;

  /// The pilot that outlives the scenes (on the automatic player's object or its own); null when
  /// there is none.
  static WindowPilot* Find();
  /// That pilot, told to start matches; made on an object of its own, pressing nothing but
  /// start, when there is none yet.
  static WindowPilot* EnsureStarter();

  /// The button name the pilot presses now, or "" when no window asks for one.
  std::string WantedButton() const;

  void Update() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("takeExtraTime", takeExtraTime);
    v("pressStart", pressStart);
    v("pressEndWindows", pressEndWindows);
    v("readSeconds", readSeconds);
    v("retrySeconds", retrySeconds);
  }

 private:
  /// A window waiting for a click: which, on what button, after how long a look.
  struct Wanted {
    engine::GameObject* window = nullptr;
    std::string button;
    float readSeconds = 0.0f;
  };
  Wanted Choose() const;
  Wanted EndWindow() const;
  Wanted HomeStart() const;
  void Press(engine::Button& button, engine::GameObject& window);

  bool pressed_ = false;
  engine::Vector2 at_;
  int windowId_ = 0;           // instance id of the window being looked at
  float looked_ = 0.0f;        // real seconds it has been looked at
  float pressedAfter_ = 0.0f;  // the look the last press came after
  int videoAskedOn_ = 0;       // the window whose video was asked for: its answer moves the game on
};
