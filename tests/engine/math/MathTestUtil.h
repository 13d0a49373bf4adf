/*
 * Gives the math tests comparisons with a tolerance for vectors, rotations and angles. Each macro
 * at the end hands its arguments to a predicate through GoogleTest, which supplies the source text
 * of the arguments first and their values after, so a failure message can show both. The text of
 * the tolerance is not used, hence the unnamed parameter.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/math/MathAll.h"

namespace engine::test {

// Each axis is compared on its own, so the tolerance is not a limit on the distance between the
// points. A NaN on any axis fails, since comparisons with NaN are false.
inline ::testing::AssertionResult Vec3Near(const char* ae, const char* be, const char*, const Vector3& a,
                                           const Vector3& b, float tol) {
  if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol && Mathf::Abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << a << " vs " << be << " = " << b << " (tolerance " << tol
                                       << ")";
}

inline ::testing::AssertionResult Vec2Near(const char* ae, const char* be, const char*, const Vector2& a,
                                           const Vector2& b, float tol) {
  if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << a << " vs " << be << " = " << b << " (tolerance " << tol
                                       << ")";
}

// Same rotation (q and -q are equal) within tolerance degrees.
inline ::testing::AssertionResult SameRotation(const char* ae, const char* be, const char*, const Quaternion& a,
                                               const Quaternion& b, float tolDeg) {
  // For unit quaternions the dot product is the cosine of half the angle between them. Abs treats
  // q and -q alike, and Min stops rounding from pushing the value above 1, where acos would return
  // NaN.
  float d = Mathf::Min(Mathf::Abs(Quaternion::Dot(a.normalized(), b.normalized())), 1.0f);
  float angle = 2.0f * std::acos(d) * Mathf::Rad2Deg;
  if (angle <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << a << " vs " << be << " = " << b << " differ by " << angle
                                       << " deg";
}

// Angles equal modulo 360 within tolerance degrees.
inline ::testing::AssertionResult AngleNear(const char* ae, const char* be, const char*, float a, float b, float tol) {
  // Uses the shortest signed turn, so 359 and 1 differ by 2 rather than 358.
  if (Mathf::Abs(Mathf::DeltaAngle(a, b)) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << a << " vs " << be << " = " << b;
}

}  // namespace engine::test

// The names are fully qualified from the global namespace, so the macros work wherever they are
// used.
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::Vec3Near, a, b, tol)
#define EXPECT_VEC2_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::Vec2Near, a, b, tol)
#define EXPECT_SAME_ROTATION(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::SameRotation, a, b, tol)
#define EXPECT_ANGLE_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::AngleNear, a, b, tol)
