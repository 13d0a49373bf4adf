/*
 * Moves a 2D point smoothly towards a target and prints vectors as text. SmoothDamp keeps its
 * state in the caller's currentVelocity, so the same variable must be passed on each step.
 */
#include "engine/math/Vector2.h"

#include <cstdio>
#include <ostream>

namespace engine {

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector2 change = current - target;
  Vector2 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  // Limits the length, not each axis, to keep the direction: (6, 8) with limit 5 becomes (3, 4).
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector2 output = target + (change + temp) * exp;
  // A positive dot product means output has passed the target, so it stops there.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = Vector2(0.0f, 0.0f);
  }
  return output;
}

std::string Vector2::ToString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
  return buf;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  char buf[64];
  // Nine significant digits are enough to restore a float exactly.
  std::snprintf(buf, sizeof buf, "(%.9g, %.9g)", v.x, v.y);
  return os << buf;
}

}  // namespace engine
