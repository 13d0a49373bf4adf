#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The engine's random source for purely visual choices (animation offsets, scatter). Seedable
/// (--engine-seed) so that headless runs repeat; game rules use the game's own seeded generator.
class Random {
 public:
  static void InitState(uint64_t seed);
  /// [0, 1].
  static float value();
  /// [min, max] for floats.
  static float Range(float min, float max);
  /// [min, max) for ints; min when max <= min.
  static int Range(int min, int max);
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static Quaternion rotation();

 private:
  static uint64_t Next();
  static inline uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
