#include "game/utils/Timer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/utils/AccumulatedTime.h"

namespace QorUtils {

void Timer::StartTimer(float d) {
  duration = d;
  elapseTime_ = 0.0f;
  state_ = State::Running;
  // Counting the restart as already seen lets a period shorter than one frame report its next
  // finish; otherwise Finished would equal the remembered state and the flag would never rise.
  _lastState = State::Running;
  paused = false;
  onFinished_ = false;
}

void Timer::Tick(float dt) {
  if (paused) return;
  elapseTime_ += dt == -1.0f ? engine::Time::deltaTime : dt;
  if (state_ == State::Finished) {
    if (loop) {
      // A looping timer spends the tick after its finish restarting; that tick's time is dropped.
      elapseTime_ = 0.0f;
      state_ = State::Running;
    }
  } else if (state_ == State::Running && AccumulatedTime::Reached(elapseTime_, duration)) {
    state_ = State::Finished;
  }
  onFinished_ = false;
  if (state_ != _lastState) {
    _lastState = state_;
    onFinished_ = state_ == State::Finished;
  }
}

float Timer::progress() const {
  // A zero duration counts as done rather than dividing by zero.
  if (duration <= 0.0f) return elapseTime_ > 0.0f || state_ == State::Finished ? 1.0f : 0.0f;
  return std::clamp(elapseTime_ / duration, 0.0f, 1.0f);
}

}  // namespace QorUtils
