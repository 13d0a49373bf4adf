#pragma once

namespace QorUtils {

/// A frame-driven countdown. OnFinished() is true for exactly the one tick in which the timer
/// reached Finished; periodic work keys off that flag.
class Timer {
 public:
  enum class State { Idle = 0, Running = 1, Finished = 2 };

  Timer() = default;
  Timer(float duration, bool loop = false) : duration(duration), loop(loop) {}

  /// Restarts from any state: Running, elapsed 0, unpaused, finish flag cleared.
  void StartTimer(float duration);
  /// Advances by `dt` seconds; -1 means this frame's engine delta time.
  void Tick(float dt = -1.0f);

  bool IsFinshed() const { return state_ == State::Finished; }
  bool IsRunning() const { return state_ == State::Running; }
  /// Elapsed over duration, clamped to 0..1.
  float progress() const;
  bool OnFinished() const { return onFinished_; }
  State state() const { return state_; }
  float ElapseTime() const { return elapseTime_; }
  void SetElapseTime(float t) { elapseTime_ = t; }

  float duration = 0.0f;  // seconds
  bool loop = false;
  bool paused = false;  // while set, ticks change nothing

 private:
  State state_ = State::Idle;
  State _lastState = State::Idle;
  float elapseTime_ = 0.0f;
  bool onFinished_ = false;
};

}  // namespace QorUtils
