#pragma once
#include "engine/math/Vector3.h"

/// How a blow on a building or a car shows: the hit shakes it and throws out debris, both
/// growing as its hit points run down, so a crowd sees its work before the thing falls.
class DamageFeedback {
 public:
  static constexpr float kShakeSeconds = 0.1f;
  static constexpr float kFreshShake = 0.1f;      // metres, on an untouched object
  static constexpr float kWornShakeGain = 3.0f;   // the shake grows to 4 times that near collapse
  static constexpr float kWornDebrisGain = 1.5f;  // debris grows to 2.5 times its size near collapse

  /// 0 for an untouched object, 1 for one about to fall.
  static float Worn(float hp, float mhp);
  /// Strength of the hit shake, metres.
  static float ShakeStrength(float worn);
  /// Plays the hit debris at `at`, thrown along `forward` (when not zero), sized by `worn`.
  static void PlayHit(const engine::Vector3& at, const engine::Vector3& forward, float worn);
};
