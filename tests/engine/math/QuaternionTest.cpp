/*
 * Pins down the rotation conventions that Quaternion has to keep: x right, y up and z forward in a
 * left-handed world, with angles in degrees. Expectations largely push a vector through a rotation
 * or compare two rotations within a tolerance, because q and -q stand for the same turn and
 * comparing raw components would mislead. The Euler tests build on one another: first the order of
 * the three turns, then reading the angles back below, at and beyond 90 degrees of pitch. The rest
 * cover building from axes and directions, inverses, interpolation and degenerate input. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace engine {
namespace {

TEST(Quaternion, IdentityAndBasics) {
  EXPECT_EQ(Quaternion(), Quaternion::identity);
  // A tolerance of zero leaves no room for rounding: identity has to hand the vector back exactly.
  EXPECT_VEC3_NEAR(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3), 0.0f);
  // == is sign-agnostic and approximate.
  Quaternion q = Quaternion::AngleAxis(30, Vector3::up);
  // Negating all four components leaves the rotation unchanged, since the sign cancels when a
  // vector is multiplied from both sides.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_TRUE(q != Quaternion::identity);
  // The dot product with itself is the squared length, so 1 shows that AngleAxis returns a unit
  // quaternion.
  EXPECT_FLOAT_EQ(Quaternion::Dot(q, q), 1.0f);
}

// our conventions: rotating (-1, 0, 1) by 270 degrees about +y gives (-1, 0, -1).
TEST(Quaternion, LeftHandedYaw) {
  // A 270 degree yaw takes (x, z) to (-z, x), so (-1, 1) becomes (-1, -1).
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(270, Vector3::up) * Vector3(-1, 0, 1), Vector3(-1, 0, -1), 1e-5f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, 270, 0) * Vector3(-1, 0, 1), Vector3(-1, 0, -1), 1e-5f);
  // Positive yaw turns +z toward +x (clockwise seen from above).
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right, 1e-6f);
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::up) * Vector3::right, Vector3::back, 1e-6f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, 45, 0) * Vector3::forward, Vector3(1, 0, 1).normalized(), 1e-6f);
}

TEST(Quaternion, LeftHandedRollAndPitch) {
  // (1, 0, 0) rotated about +z by 270 degrees gives (0, -1, 0); +90 turns +x toward +y.
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(270, Vector3::forward) * Vector3(1, 0, 0), Vector3(0, -1, 0), 1e-5f);
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::forward) * Vector3::right, Vector3::up, 1e-6f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, 0, 270) * Vector3(1, 0, 0), Vector3(0, -1, 0), 1e-5f);
  // Positive pitch about +x turns forward down, up toward forward.
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::right) * Vector3::forward, Vector3::down, 1e-6f);
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::right) * Vector3::up, Vector3::forward, 1e-6f);
  // At 30 degrees the expected vector is about (0, -0.5, 0.866): forward dips by the sine and
  // keeps the cosine.
  EXPECT_VEC3_NEAR(Quaternion::Euler(30, 0, 0) * Vector3::forward,
                   Vector3(0, -std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad)), 1e-6f);
}

// A product applies its rightmost factor first, so yaw * pitch * roll rolls first. Three different
// non-zero angles are used because with only one non-zero angle any order would pass.
TEST(Quaternion, EulerOrderIsZThenXThenY) {
  float x = 20, y = 70, z = -35;
  Quaternion e = Quaternion::Euler(x, y, z);
  Quaternion composed = Quaternion::AngleAxis(y, Vector3::up) * Quaternion::AngleAxis(x, Vector3::right) *
                        Quaternion::AngleAxis(z, Vector3::forward);
  EXPECT_SAME_ROTATION(e, composed, 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::Euler(Vector3(x, y, z)), e, 0.0f);
  // Applying z, then x, then y to a vector step by step.
  Vector3 v(0.3f, -0.7f, 0.2f);
  Vector3 stepwise = Quaternion::AngleAxis(y, Vector3::up) *
                     (Quaternion::AngleAxis(x, Vector3::right) * (Quaternion::AngleAxis(z, Vector3::forward) * v));
  EXPECT_VEC3_NEAR(e * v, stepwise, 1e-5f);
}

// Quarter turns about two different axes do not commute: forward ends as down under a * b but as
// right under b * a, so a reversed product cannot pass.
TEST(Quaternion, CompositionOrder) {
  Quaternion a = Quaternion::AngleAxis(90, Vector3::up);
  Quaternion b = Quaternion::AngleAxis(90, Vector3::right);
  Vector3 v(0.2f, 0.5f, 1.0f);
  EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
  // b first: forward -> down, then yaw leaves down unchanged.
  EXPECT_VEC3_NEAR((a * b) * Vector3::forward, Vector3::down, 1e-6f);
  // a first: forward -> right, then pitch about x leaves right unchanged.
  EXPECT_VEC3_NEAR((b * a) * Vector3::forward, Vector3::right, 1e-6f);
  Quaternion c = a;
  // The in-place form multiplies on the right, so b acts before the rotation c already held.
  c *= b;
  EXPECT_SAME_ROTATION(c, a * b, 0.0f);
}

// Degrees of pitch, yaw and roll in the argument order of Quaternion::Euler; values may lie
// outside [0, 360).
struct EulerCase {
  float x, y, z;
};

// Angles whose pitch is in [0, 90) or (270, 360) read back exactly (modulo 360) in [0, 360).
TEST(Quaternion, EulerRoundTripTable) {
  const EulerCase cases[] = {
      {0, 0, 0},       {10, 20, 30},     {0, 90, 0},         {0, 180, 0},  {0, 270, 0},
      {0, 359, 0},     {45, 0, 0},       {0, 0, 45},         {-30, 0, 0},  {0, -90, 0},
      {0, 0, -10},     {30, 120, 250},   {-60, 200, 10},     {89, 10, 20}, {89.9f, 45, 30},
      {-89, 300, 100}, {-89.9f, 30, 60}, {15, 359.5f, 0.5f}, {1, 2, 3},    {80, 170, 190},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
    Vector3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      // The range is half open, so a full turn has to read as 0 and never as 360.
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // DeltaAngle folds the pitch to a signed angle around 0, so -89.9 and 89.9 are both caught.
    // The sine of the pitch is nearly flat there: at 89.9 degrees a float step of 6e-8 in it is
    // worth about 0.002 degrees, more than the usual 1e-3 allows.
    bool nearGimbal = Mathf::Abs(Mathf::DeltaAngle(0, c.x)) > 89.5f;
    float tol = nearGimbal ? 0.05f : 1e-3f;
    EXPECT_ANGLE_NEAR(e.x, c.x, tol) << c.x << " " << c.y << " " << c.z;
    EXPECT_ANGLE_NEAR(e.y, c.y, tol) << c.x << " " << c.y << " " << c.z;
    EXPECT_ANGLE_NEAR(e.z, c.z, tol) << c.x << " " << c.y << " " << c.z;
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-2f) << c.x << " " << c.y << " " << c.z;
  }
}

// Components are compared directly instead of modulo 360, so the wrapping itself is tested: -90
// must read 270, and 750 must read 30.
TEST(Quaternion, EulerReadBackInZeroTo360) {
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, -90, 0).eulerAngles(), Vector3(0, 270, 0), 1e-3f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(-10, 0, 0).eulerAngles(), Vector3(350, 0, 0), 1e-3f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, 0, -45).eulerAngles(), Vector3(0, 0, 315), 1e-3f);
  EXPECT_VEC3_NEAR(Quaternion::Euler(0, 720 + 30, 0).eulerAngles(), Vector3(0, 30, 0), 1e-3f);
  EXPECT_VEC3_NEAR(Quaternion::identity.eulerAngles(), Vector3(0, 0, 0), 0.0f);
  Vector3 e = Quaternion::AngleAxis(1e-4f, Vector3::up).eulerAngles();
  EXPECT_LT(e.y, 360.0f);
  // Floats just below 360 are about 3e-5 apart, so -1e-5 + 360 rounds to 360 itself. A wrap that
  // only adds 360 would break the upper bound below.
  Vector3 neg = Quaternion::AngleAxis(-1e-5f, Vector3::up).eulerAngles();
  EXPECT_GE(neg.y, 0.0f);
  EXPECT_LT(neg.y, 360.0f);
}

// Exactly at +-90 degrees of pitch (gimbal lock) only the rotation is recoverable.
TEST(Quaternion, EulerAtGimbalLock) {
  const EulerCase cases[] = {{90, 0, 0},    {90, 30, 0},   {90, 30, 40},  {-90, 0, 0},
                             {-90, 30, 40}, {270, 100, 5}, {90, 200, 300}};
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
    Vector3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
      // Rounding can push the sine of the pitch just past 1, where an inverse sine gives NaN.
      EXPECT_FALSE(std::isnan(a));
    }
    EXPECT_ANGLE_NEAR(e.x, c.x, 0.05f) << c.x << " " << c.y << " " << c.z;
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, 0.05f) << c.x << " " << c.y << " " << c.z;
  }
  // Pure pitch reads back with no yaw or roll.
  EXPECT_VEC3_NEAR(Quaternion::Euler(90, 0, 0).eulerAngles(), Vector3(90, 0, 0), 1e-2f);
}

// Pitch outside [-90, 90] reads back as an equivalent triple.
TEST(Quaternion, EulerEquivalentTriples) {
  // The triple (x, y, z) equals (180 - x, y + 180, z + 180), so (120, 10, 20) can read back as
  // (60, 190, 200).
  const EulerCase cases[] = {{120, 10, 20}, {180, 0, 0}, {200, 45, 300}, {135, 270, 90}};
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
    Vector3 e = q.eulerAngles();
    // Negative pitch is reported as 270 to 360, which splits the allowed range in two; 200 comes
    // back as 340.
    EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f) << e;
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-2f);
  }
}

TEST(Quaternion, AngleAxisAndToAngleAxis) {
  Quaternion q = Quaternion::AngleAxis(120, Vector3(1, 1, 0));
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  EXPECT_VEC3_NEAR(axis, Vector3(1, 1, 0).normalized(), 1e-5f);
  // Identity has no axis of its own, so a fixed one is reported with angle 0 and the caller still
  // gets a unit vector.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_VEC3_NEAR(axis, Vector3::right, 0.0f);
  // A zero axis cannot be normalised; the result is no rotation instead of NaN.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);
  // Non-unit axis is normalised.
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(30, Vector3(0, 5, 0)), Quaternion::AngleAxis(30, Vector3::up), 1e-4f);
}

TEST(Quaternion, LookRotation) {
  // The last direction points almost straight down, where it is nearly parallel to the up
  // reference and their cross product becomes short.
  const Vector3 dirs[] = {
      Vector3::forward,         Vector3::right,           Vector3::back, Vector3::left, Vector3(1, 2, 3),
      Vector3(-0.3f, 0.1f, -2), Vector3(0.01f, -1, 0.02f)};
  for (const Vector3& f : dirs) {
    Quaternion q = Quaternion::LookRotation(f);
    EXPECT_VEC3_NEAR(q * Vector3::forward, f.normalized(), 1e-5f) << f;
    Vector3 up = q * Vector3::up;
    EXPECT_GE(up.y, -1e-5f) << f;                                                  // as upright as possible
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f) << f;  // no roll
  }
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0), 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0), 1e-3f);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Forward parallel to up still maps forward.
  EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up, 1e-5f);
  // Custom up.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  // The requested up is already perpendicular to forward, so it can be met exactly, by a roll of
  // -90 degrees.
  EXPECT_VEC3_NEAR(rolled * Vector3::up, Vector3::right, 1e-5f);
}

TEST(Quaternion, FromToRotation) {
  // Opposite pairs have a zero cross product, so some perpendicular axis has to be chosen; only
  // the resulting direction is checked. The last pair shows that length is ignored.
  const Vector3 pairs[][2] = {{Vector3::forward, Vector3::right},
                              {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                              {Vector3::up, Vector3::down},
                              {Vector3::right, Vector3::left},
                              {Vector3::forward, Vector3::forward * 2.0f}};
  for (const auto& p : pairs) {
    Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_VEC3_NEAR(q * p[0].normalized(), p[1].normalized(), 1e-5f) << p[0] << " " << p[1];
  }
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                       Quaternion::AngleAxis(90, Vector3::up), 1e-3f);
}

TEST(Quaternion, InverseAndAngle) {
  Quaternion q = Quaternion::Euler(10, 50, 80);
  EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity, 1e-3f);
  Vector3 v(1, 2, 3);
  EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(70, Vector3::up)), 70.0f, 1e-3f);
  // The shorter way round is reported: 360 - 270 = 90.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(270, Vector3::up)), 90.0f, 1e-3f);
  // A dot product one float step below 1 would already give about 0.04 degrees through the arc
  // cosine, so exact zero needs nearly equal rotations to count as equal.
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
}

TEST(Quaternion, SlerpLerpRotateTowards) {
  Quaternion a = Quaternion::identity, b = Quaternion::AngleAxis(90, Vector3::up);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up), 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 2.0f), b, 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up), 1e-3f);
  // Halfway, a normalised lerp meets slerp by symmetry; at other fractions the two drift apart
  // slightly.
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up), 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, -1.0f), a, 1e-3f);
  // Shortest path even when b is given with the opposite sign.
  Quaternion nb(-b.x, -b.y, -b.z, -b.w);
  // Without flipping the sign the midpoint would lie on the long way round, at -135 degrees
  // instead of 45.
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, nb, 0.5f), Quaternion::AngleAxis(45, Vector3::up), 1e-3f);
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 30), Quaternion::AngleAxis(30, Vector3::up), 1e-3f);
  // A step larger than the 90 degrees left stops at the target and does not overshoot.
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 300), b, 1e-3f);
  // Slerp of nearly equal rotations stays unit length.
  Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::up);
  // Slerp usually divides by the sine of the angle between its inputs, which is almost zero here;
  // the dot product is the squared length of the result.
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Slerp(a, c, 0.5f), Quaternion::Slerp(a, c, 0.5f)), 1.0f, 1e-5f);
}

TEST(Quaternion, Normalize) {
  // Length is about 2.83, so normalising gives (0, 0.707, 0, 0.707), a quarter turn about y.
  Quaternion q(0, 2, 0, 2);
  EXPECT_SAME_ROTATION(q.normalized(), Quaternion::AngleAxis(90, Vector3::up), 1e-3f);
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

}  // namespace
}  // namespace engine
