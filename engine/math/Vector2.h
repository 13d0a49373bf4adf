/*
 * Provides the two-component float value type used for 2D maths, with almost everything inline so
 * that it can be folded at compile time where no square root or arc cosine is involved. Member
 * operators such as += change the vector in place, while the static functions and free operators
 * build a new value from their arguments. Lerp, Angle and ClampMagnitude rest on the small helpers
 * Dot, sqrMagnitude and LerpUnclamped, so a change to those reaches them too. The named constants
 * are only declared inside the struct and get their values after it.
 */
#pragma once
// Vector2: 2D vector of 32-bit floats (screen positions: pixels, origin bottom-left, y up).
// Equality (== / !=) is approximate: the squared distance is below 1e-10 (deterministic; use
// the fields directly when exact comparison is wanted).
#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr float kEpsilon = 1e-5f;             // below this length normalized() is zero
  static constexpr float kEpsilonNormalSqrt = 1e-15f;  // Angle() of near-zero vectors is 0

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Conversions to and from Vector3 live in Vector3.h (Vector3(const Vector2&), z = 0, and
  // Vector3::operator Vector2(), z dropped), both implicit.

  constexpr float& operator[](int i) {
    // The assert disappears when NDEBUG is defined; any index other than 0 then selects y.
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr void Set(float nx, float ny) {
    x = nx;
    y = ny;
  }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // The threshold keeps a tiny length from being used as a divisor. (3, 4) has length 5 and
    // becomes (0.6, 0.8). A NaN length fails the comparison, so it also yields the zero vector.
    return m > kEpsilon ? Vector2(x / m, y / m) : Vector2(0.0f, 0.0f);
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    // A zero s is not filtered out; under IEEE rules the components become infinite or NaN.
    x /= s;
    y /= s;
    return *this;
  }

  // Vector2 is still incomplete at this point, so constants of its own type can only be declared
  // here. They are defined as constexpr once the struct is closed.
  static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  // t is not limited, so values outside 0..1 extrapolate: from (0, 0) to (10, 0), t = 1.5 gives
  // (15, 0).
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    float dx = target.x - current.x, dy = target.y - current.y;
    float sq = dx * dx + dy * dy;
    // Returning target itself makes arrival exact, prevents overshoot and avoids dividing by a
    // zero distance. A negative maxDistanceDelta skips the second test and moves away from target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float d = std::sqrt(sq);
    // From (0, 0) toward (3, 4) with a step of 2, d is 5 and the result is (1.2, 1.6).
    return Vector2(current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta);
  }
  // Unsigned angle in degrees, 0..180.
  static float Angle(const Vector2& from, const Vector2& to) {
    // Multiplying the squared lengths first needs one square root instead of two.
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
  }
  // Angle(from, to) with the sign of from.x * to.y - from.y * to.x (positive counter-clockwise
  // with y up; zero cross counts as positive).
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares leaves the square root to vectors that are too long. (6, 8) with a limit
    // of 5 has 100 > 25, then m = 10, giving (3, 4).
    if (sq > maxLength * maxLength) {
      float m = std::sqrt(sq);
      return Vector2(v.x / m * maxLength, v.y / m * maxLength);
    }
    return v;
  }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
  // Each component is chosen separately, so the result may equal neither input: (1, 5) and (3, 2)
  // give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return Vector2(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y));
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return Vector2(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
  }
  // A quarter turn counter-clockwise with y up, keeping the length: (1, 0) becomes (0, 1).
  static constexpr Vector2 Perpendicular(const Vector2& d) { return Vector2(-d.y, d.x); }
  static constexpr Vector2 Reflect(const Vector2& dir, const Vector2& normal) {
    // normal must have unit length, as it is not normalized here. For dir (1, -1) and normal (0,
    // 1), f is 2 and the result is (1, 1).
    float f = -2.0f * Dot(normal, dir);
    return Vector2(f * normal.x + dir.x, f * normal.y + dir.y);
  }
  static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // "(x.xx, y.yy)".
  std::string ToString() const;
};

// inline lets several source files include this definition without a duplicate symbol at link
// time.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return Vector2(a.x / b.x, a.y / b.y); }
constexpr Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
constexpr Vector2 operator*(const Vector2& a, float d) { return Vector2(a.x * d, a.y * d); }
constexpr Vector2 operator*(float d, const Vector2& a) { return Vector2(a.x * d, a.y * d); }
constexpr Vector2 operator/(const Vector2& a, float d) { return Vector2(a.x / d, a.y / d); }
// Approximate: squared distance below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  // Closeness is not transitive: a may equal b and b equal c while a differs from c. A NaN
  // distance compares false, so such vectors count as different.
  return dx * dx + dy * dy < 1e-10f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
