/*
 * Draws all its values from one shared 64-bit state that Next advances, so the same seed and the
 * same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }

// splitmix64: small, fast and good enough for visuals.
uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits give 0 to 16777215; dividing by 16777215 makes both 0 and 1 reachable.
float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Range(3, 7) has a span of 4, so remainders 0 to 3 give 3 to 6.
  return min + static_cast<int>(Next() % static_cast<uint64_t>(static_cast<int64_t>(max) - min));
}

// Redraws points of the cube that fall outside the ball, so the number of draws varies.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // Vectors shorter than 0.01 are redrawn, as their direction is poorly defined.
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
