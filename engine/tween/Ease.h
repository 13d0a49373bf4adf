#pragma once
#include <functional>

namespace engine {

/// Easing curves for tweens. `Unset` lets the tween's kind pick its default (OutQuad for
/// value tweens, Linear for punches, shakes and sequences).
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// A custom curve: progress 0..1 in, eased progress out (may overshoot).
using EaseFunction = std::function<float(float)>;

/// Eased progress for `t` in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve,
/// so a finished tween lands on its end value. `Unset` reads as OutQuad.
float Evaluate(Ease ease, float t);

/// Human-readable name ("InOutBack"), for logs and the inspector.
const char* EaseName(Ease ease);

}  // namespace engine
