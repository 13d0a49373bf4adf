#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen as seen this frame.
struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left, y up
  Vector2 deltaPosition;  // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

/// Pointer, touches, keys, text, wheel and accelerometer as of the current frame.
///
/// Everything arrives as events (from the window, or injected by the automatic player and
/// tests) and is applied in order at the next BeginFrame, so a press and a release that land in
/// one frame are both visible: down and up are true in that frame, and the button reads held
/// for that frame only. Positions are drawable pixels with (0, 0) at the bottom-left corner and
/// (width, height) at the top-right one.
///
/// Mouse buttons: 0 left, 1 right, 2 middle. The primary pointer (button 0) is the left button
/// or the first finger that touches the screen while no other pointer is down.
class Input {
 public:
  static constexpr int kMouseButtons = 3;

  /// Last position of the primary pointer.
  static inline Vector2 mousePosition;
  /// Wheel movement this frame (x right, y away from the user).
  static inline Vector2 mouseScrollDelta;
  /// Fingers on the screen this frame, including those that lifted during it.
  static inline int touchCount = 0;
  /// Text typed this frame, UTF-8 (control keys are reported as keys, not characters).
  static inline std::string inputString;
  /// Text being composed by an input method, not yet committed.
  static inline std::string compositionString;
  /// Device acceleration in g, gravity included (flat and face up reads (0, 0, -1)); zero where
  /// the device has no accelerometer.
  static inline Vector3 acceleration;

  /// True in the frame the button went down.
  static bool GetMouseButtonDown(int button);
  /// True while the button is held (and in a frame where it was both pressed and released).
  static bool GetMouseButton(int button);
  /// True in the frame the button was released.
  static bool GetMouseButtonUp(int button);

  /// The i-th finger of this frame, in the order the fingers touched down.
  static Touch GetTouch(int index);

  /// True while the key is held (and in a frame where it was both pressed and released).
  static bool GetKey(KeyCode key);
  /// True in the frame the key went down (auto-repeat does not count).
  static bool GetKeyDown(KeyCode key);
  /// True in the frame the key was released.
  static bool GetKeyUp(KeyCode key);
  /// True while any key or mouse button is held.
  static bool anyKey();

  /// Starts a frame: forgets last frame's edges and applies every event queued since, in order.
  static void BeginFrame();
  /// Back to nothing pressed and no queued events (a new engine, or between tests).
  static void Reset();

  // Event sources. The window layer and the automatic player use the same entry points.
  /// Primary pointer (left button) down at `position`.
  static void InjectPointerDown(Vector2 position);
  /// Primary pointer moves to `position` (pressed or not).
  static void InjectPointerMove(Vector2 position);
  /// Primary pointer (left button) up at `position`.
  static void InjectPointerUp(Vector2 position);
  /// Any mouse button (0 left, 1 right, 2 middle) pressed or released at `position`.
  static void InjectMouseButton(int button, bool down, Vector2 position);
  /// A finger event; `fingerId` is any id stable for the life of the touch.
  static void InjectTouch(int64_t fingerId, TouchPhase phase, Vector2 position);
  /// A key pressed or released.
  static void InjectKey(KeyCode key, bool down);
  /// Committed text (UTF-8).
  static void InjectText(const std::string& utf8);
  /// Text being composed by an input method ("" when composition ends).
  static void InjectComposition(const std::string& utf8);
  /// Wheel movement.
  static void InjectScroll(Vector2 delta);
  /// Accelerometer reading in g.
  static void InjectAcceleration(Vector3 g);

  /// Asks the platform for text events (shows the on-screen keyboard on phones).
  static void StartTextInput();
  /// Stops text events.
  static void StopTextInput();
  /// True between StartTextInput and StopTextInput.
  static bool isTextInputActive() { return textInput_; }

 private:
  static inline bool textInput_ = false;
};

}  // namespace engine
