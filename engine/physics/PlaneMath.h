#pragma once
// Small helpers for the ground plane: Box2D (x, y) is world (x, z); a world yaw (clockwise seen
// from above) is a negative Box2D angle.
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::plane {

inline constexpr float kMaxCoordinate = 1.0e6f;   // metres; farther is treated as corrupt input
inline constexpr float kMinExtent = 0.005f;       // metres; Box2D needs shapes with some area
inline constexpr float kMaxExtent = 1.0e5f;       // metres
inline constexpr float kMaxRayDistance = 1.0e5f;  // metres; "infinite" rays stop here

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// A position the world can hold: finite and within the playable range on the plane.
inline bool Usable(const Vector3& p) {
  return Finite(p) && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.z) <= kMaxCoordinate;
}
/// Box2D angle (radians) of a world rotation's heading.
inline float BodyAngle(const Quaternion& q) {
  Vector3 f = q * Vector3::forward;
  if (f.x * f.x + f.z * f.z < 1e-12f) return 0.0f;
  return -std::atan2(f.x, f.z);
}
/// Rotates (x, z) on the plane by a Box2D angle.
inline void Rotate(float angle, float& x, float& z) {
  float c = std::cos(angle), s = std::sin(angle);
  float rx = c * x - s * z, rz = s * x + c * z;
  x = rx;
  z = rz;
}

}  // namespace engine::plane
