/*
 * Provides the four-component float value type and its arithmetic, treating w like the other three
 * components in lengths, dot products, interpolation and comparison. Conversions from the smaller
 * vectors fill the absent components, with zero unless told otherwise, and conversions back simply
 * drop the extra ones. Equality and Distance are both built on the component-wise difference, and
 * Lerp clamps t before handing over to LerpUnclamped.
 */
#pragma once
// Vector4: 4D vector of 32-bit floats (homogeneous coordinates, shader parameters).
// Equality (== / !=) is approximate: the squared distance is below 1e-10.
#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // Lengths at or below this make normalized() return zero instead of dividing by them.
  static constexpr float kEpsilon = 1e-5f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // With w = 0 the value acts as a direction in homogeneous coordinates, unaffected by
  // translation; pass w = 1 for a point.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  // Explicit, unlike Vector2 <-> Vector3, to keep overload resolution unambiguous.
  constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // The second argument is z here but w in the Vector3 overload. Vector4(Vector2(1, 2), 5) gives
  // (1, 2, 5, 0), whereas a Vector3 source would put the 5 in w.
  constexpr explicit Vector4(const Vector2& v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}
  // No perspective divide takes place: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
  constexpr explicit operator Vector3() const { return Vector3(x, y, z); }
  constexpr explicit operator Vector2() const { return Vector2(x, y); }
  constexpr Vector3 xyz() const { return Vector3(x, y, z); }

  constexpr float& operator[](int i) {
    // Checked only in builds without NDEBUG; otherwise an index outside 0..2 falls through to w.
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const {
    float m = magnitude();
    // The length includes w, so the xyz part alone is generally not of unit length: (0, 3, 0, 4)
    // becomes (0, 0.6, 0, 0.8).
    return m > kEpsilon ? Vector4(x / m, y / m, z / m, w / m) : Vector4(0, 0, 0, 0);
  }
  void Normalize() { *this = normalized(); }

  static const Vector4 zero, one;

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    // t may lie outside 0..1, which extrapolates past a or b; w is interpolated as well.
    return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    // Picks per component, so the result can mix values from both arguments.
    return Vector4(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w));
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return Vector4(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w));
  }

  std::string ToString() const;
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
constexpr Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
constexpr Vector4 operator*(const Vector4& a, float d) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
constexpr Vector4 operator*(float d, const Vector4& a) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
// d is used as given; zero produces infinite or NaN components under IEEE rules.
constexpr Vector4 operator/(const Vector4& a, float d) { return Vector4(a.x / d, a.y / d, a.z / d, a.w / d); }
// Works on the squared length to avoid a square root; the limit corresponds to a distance of 1e-5.
// A NaN component makes the result false.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
