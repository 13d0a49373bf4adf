/*
 * Checks vector arithmetic and geometry in two, three and four dimensions against small values
 * worked out by hand, and checks signed angles against Quaternion rotations. Equality of vectors
 * is approximate, so tests that need a true zero read a component or the squared magnitude
 * instead. The same rules recur across the types: vectors too short to have a direction normalise
 * to zero, Lerp clamps its fraction, and the Unclamped forms extrapolate. Angles are in degrees,
 * except for the step of RotateTowards, which is in radians. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "MathTestUtil.h"

namespace engine {
namespace {

TEST(Vector2, BasicsAndStatics) {
  Vector2 a(1, 2), b(3, -4);
  EXPECT_EQ(a + b, Vector2(4, -2));
  EXPECT_EQ(a - b, Vector2(-2, 6));
  EXPECT_EQ(a * 2.0f, Vector2(2, 4));
  EXPECT_EQ(2.0f * a, Vector2(2, 4));
  EXPECT_EQ(a / 2.0f, Vector2(0.5f, 1));
  EXPECT_EQ(-a, Vector2(-1, -2));
  EXPECT_EQ(a[0], 1.0f);
  EXPECT_EQ(a[1], 2.0f);
  // Writing through the index must reach the named field. From here on a is (1, 5), which is why
  // later checks build a fresh (1, 2).
  a[1] = 5;
  EXPECT_EQ(a.y, 5.0f);
  EXPECT_EQ(Vector2::up, Vector2(0, 1));
  EXPECT_EQ(Vector2::down, Vector2(0, -1));
  EXPECT_EQ(Vector2::left, Vector2(-1, 0));
  EXPECT_EQ(Vector2::right, Vector2(1, 0));
  EXPECT_EQ(Vector2::one, Vector2(1, 1));
  EXPECT_EQ(Vector2::zero, Vector2(0, 0));
  // The 3-4-5 triangle keeps the expected lengths whole.
  EXPECT_FLOAT_EQ(b.magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(b.sqrMagnitude(), 25.0f);
  EXPECT_FLOAT_EQ(Vector2::Dot(Vector2(1, 2), b), -5.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(0, 0), b), 5.0f);
  EXPECT_EQ(Vector2::Scale(Vector2(1, 2), Vector2(3, 4)), Vector2(3, 8));
  // Min and Max work on each component separately, so the result (1, 4) is neither of the two
  // inputs.
  EXPECT_EQ(Vector2::Min(Vector2(1, 5), Vector2(3, 4)), Vector2(1, 4));
  EXPECT_EQ(Vector2::Max(Vector2(1, 5), Vector2(3, 4)), Vector2(3, 5));
}

// The tolerance lies between 1e-6 and 1e-4. The EXPECT_EQ checks on computed vectors lean on it,
// since values such as 0.6f are rarely hit to the last bit.
TEST(Vector2, EqualityIsApproximate) {
  EXPECT_TRUE(Vector2(1, 1) == Vector2(1 + 1e-6f, 1));
  EXPECT_FALSE(Vector2(1, 1) == Vector2(1 + 1e-4f, 1));
  EXPECT_TRUE(Vector2(1, 1) != Vector2(1.1f, 1));
}

TEST(Vector2, NormalizedBelowThresholdIsZero) {
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
  // The component is read directly because a vector left at 9e-6 could still pass as zero under
  // the approximate ==.
  EXPECT_EQ(Vector2(9e-6f, 0).normalized().x, 0.0f);
  EXPECT_EQ(Vector2(0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_NEAR(Vector2(2e-5f, 0).normalized().x, 1.0f, 1e-6f);
  Vector2 v(0, 10);
  v.Normalize();
  EXPECT_EQ(v, Vector2(0, 1));
}

TEST(Vector2, LerpClampsMoveTowardsClampMagnitude) {
  Vector2 a(0, 0), b(10, 20);
  EXPECT_EQ(Vector2::Lerp(a, b, 0.5f), Vector2(5, 10));
  EXPECT_EQ(Vector2::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector2::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector2::LerpUnclamped(a, b, 1.5f), Vector2(15, 30));
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(10, 0), 3), Vector2(3, 0));
  // The target is nearer than the step of 3, so the move ends on it and does not overshoot.
  EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(1, 0), 3), Vector2(1, 0));
  // Length 50 is scaled down to 5 with the direction kept; the next case, of length 5, is under
  // its limit and stays as it is.
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(30, 40), 5), Vector2(3, 4));
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3, 4), 10), Vector2(3, 4));
}

TEST(Vector2, AngleAndSignedAngle) {
  EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(-1, 0)), 180.0f, 1e-4f);
  // A zero vector has no direction, so the angle is defined as 0 and no division by its length may
  // leak out as NaN.
  EXPECT_EQ(Vector2::Angle(Vector2(0, 0), Vector2(1, 0)), 0.0f);
  // Sign of from.x * to.y - from.y * to.x: counter-clockwise (y up) is positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2(0, 1), Vector2(1, 0)), -90.0f, 1e-4f);
  // By the formula above, 1 * -1 - 0 * 1 = -1, hence the negative sign.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(1, -1)), -45.0f, 1e-4f);
}

TEST(Vector2, ConversionsWithVector3) {
  // Copy initialisation compiles only while the conversions are implicit. Going up fills z with 0,
  // and going down drops it.
  Vector3 v3 = Vector2(1, 2);
  EXPECT_EQ(v3, Vector3(1, 2, 0));
  Vector2 v2 = Vector3(4, 5, 6);
  EXPECT_EQ(v2, Vector2(4, 5));
}

TEST(Vector3, BasicsAndStatics) {
  Vector3 a(1, 2, 3), b(-2, 0.5f, 4);
  EXPECT_EQ(a + b, Vector3(-1, 2.5f, 7));
  EXPECT_EQ(a - b, Vector3(3, 1.5f, -1));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(a[2], 3.0f);
  EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::back, Vector3(0, 0, -1));
  EXPECT_EQ(Vector3::up, Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::down, Vector3(0, -1, 0));
  EXPECT_EQ(Vector3::right, Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::left, Vector3(-1, 0, 0));
  EXPECT_EQ(Vector3::one, Vector3(1, 1, 1));
  EXPECT_EQ(Vector3::zero, Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), -2 + 1 + 12);
  // The root of 4 + 9 + 36 is 7; the distance below has the same differences, 2, 3 and 6.
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
  EXPECT_EQ(Vector3::Scale(a, b), Vector3(-2, 1, 12));
  EXPECT_EQ(Vector3::Min(a, b), Vector3(-2, 0.5f, 3));
  EXPECT_EQ(Vector3::Max(a, b), Vector3(1, 2, 4));
  EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1, 1, 1 + 1e-6f));
  EXPECT_TRUE(Vector3(1, 1, 1) != Vector3(1, 1, 1.001f));
  std::ostringstream os;
  os << Vector3(1, 2, 3);
  // The stream prints plain numbers while ToString fixes two decimals, so the two texts are not
  // interchangeable.
  EXPECT_EQ(os.str(), "(1, 2, 3)");
  EXPECT_EQ(Vector3(1, 2.5f, -3).ToString(), "(1.00, 2.50, -3.00)");
}

// Taken in cyclic order, two axes give the third. Swapping the operands negates the result, so a
// wrong order would show up as left instead of right.
TEST(Vector3, CrossInLeftHandedWorld) {
  // Usual formula; with x right, y up, z forward: up x forward = right.
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
}

TEST(Vector3, NormalizedBelowThresholdIsZero) {
  // The cut-off lies between lengths 9e-6 and 2e-5: below it the result is exactly zero, above it
  // a full unit vector however short the input was.
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
  EXPECT_EQ(Vector3(9e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vector3(5e-6f, 5e-6f, 5e-6f).normalized().sqrMagnitude(), 0.0f);  // length 8.7e-6
  EXPECT_NEAR(Vector3(0, 0, 2e-5f).normalized().z, 1.0f, 1e-6f);
  Vector3 v(0, 0, 0);
  // The in-place form must also leave a zero vector at zero instead of dividing by its length.
  v.Normalize();
  EXPECT_EQ(v.sqrMagnitude(), 0.0f);
}

TEST(Vector3, LerpClamps) {
  Vector3 a(0, 0, 0), b(10, -10, 20);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 5));
  EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -3.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 40));
  // A negative fraction goes backwards from a: 0 + (10, -10, 20) * -1.
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, -1.0f), Vector3(-10, 10, -20));
}

TEST(Vector3, MoveTowardsClampMagnitude) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
  EXPECT_EQ(Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 1), 4), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4));
  // A length exactly at the limit is left unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 5), Vector3(0, 3, 4));
}

TEST(Vector3, ProjectReflect) {
  // The direction need not be a unit vector: dot 8 divided by squared length 4 gives 2, and 2 *
  // (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 7, 0)), Vector3(3, 0, 5));
  // Reflection subtracts twice the part along the normal: (1, -1, 0) - 2 * -1 * (0, 1, 0) = (1, 1,
  // 0).
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
}

TEST(Vector3, Angle) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(1, 0, 1)), 45.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::forward, Vector3::forward * 3.0f), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::forward), 0.0f);
}

TEST(Vector3, SignedAngleAboutUp) {
  // Turning from +z toward +x about +y is positive (clockwise seen from above).
  EXPECT_NEAR(Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3::up), -90.0f, 1e-4f);
  // For opposite vectors the cross product vanishes and the sign carries no meaning, so only the
  // size is checked.
  EXPECT_NEAR(Mathf::Abs(Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3::up)), 180.0f, 1e-4f);
  // Against the axis flips the sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3::down), -90.0f, 1e-4f);
  // Consistent with the rotation: AngleAxis(SignedAngle(a, b, up), up) * a points along b.
  Vector3 a(0.3f, 0, 1), b(-1, 0, -0.2f);
  float s = Vector3::SignedAngle(a, b, Vector3::up);
  EXPECT_VEC3_NEAR(Quaternion::AngleAxis(s, Vector3::up) * a.normalized(), b.normalized(), 1e-5f);
}

// The game's drag steering: _angle = SignedAngle(d, moveDir, (0,0,1)) on Vector3s with z = 0,
// then velocity (sin, 0, cos) of the angle in radians.
TEST(Vector3, SignedAngleOf2DDrags) {
  const Vector3 moveDir(1, 0, 0);
  const Vector3 axis(0, 0, 1);
  // Angle 0 heads along +z, with the sine on x and the cosine on z, which matches a yaw about +y.
  auto velocity = [](float angleDeg) {
    float r = angleDeg * Mathf::Deg2Rad;
    return Vector3(Mathf::Sin(r), 0, Mathf::Cos(r));
  };
  {  // Drag right.
    Vector3 d = Vector2(1, 0);
    float angle = Vector3::SignedAngle(d, moveDir, axis);
    EXPECT_NEAR(angle, 0.0f, 1e-4f);
    EXPECT_VEC3_NEAR(velocity(angle), Vector3(0, 0, 1), 1e-6f);
  }
  {  // Drag up.
    Vector3 d = Vector2(0, 1);
    // The angle runs from the drag to moveDir, not the other way. The cross product of (0, 1, 0)
    // and (1, 0, 0) points to -z, against the axis, so the result is -90.
    float angle = Vector3::SignedAngle(d, moveDir, axis);
    EXPECT_NEAR(angle, -90.0f, 1e-4f);
    EXPECT_VEC3_NEAR(velocity(angle), Vector3(-1, 0, 0), 1e-6f);
  }
  {  // Drag down.
    Vector3 d = Vector2(0, -1);
    float angle = Vector3::SignedAngle(d, moveDir, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    EXPECT_VEC3_NEAR(velocity(angle), Vector3(1, 0, 0), 1e-6f);
  }
  {  // Drag left.
    Vector3 d = Vector2(-1, 0);
    // Either sign steers the same way, since the sine is about 0 and the cosine -1 at both 180 and
    // -180.
    EXPECT_NEAR(Mathf::Abs(Vector3::SignedAngle(d, moveDir, axis)), 180.0f, 1e-4f);
  }
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
  Vector3 a(0, 0, 1), b(2, 0, 0);
  // Direction and length are blended separately: 45 degrees and length 1.5. A plain lerp would
  // give (1, 0, 0.5), only about 1.12 long.
  Vector3 mid = Vector3::Slerp(a, b, 0.5f);
  EXPECT_NEAR(mid.magnitude(), 1.5f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, a), 45.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(mid, b), 45.0f, 1e-3f);
  EXPECT_VEC3_NEAR(Vector3::Slerp(a, b, 0.0f), a, 1e-6f);
  EXPECT_VEC3_NEAR(Vector3::Slerp(a, b, 1.0f), b, 1e-5f);
  EXPECT_VEC3_NEAR(Vector3::Slerp(a, b, 2.0f), b, 1e-5f);  // clamped
  Vector3 beyond = Vector3::SlerpUnclamped(a, b, 2.0f);    // 180 degrees, length 3
  EXPECT_VEC3_NEAR(beyond, Vector3(0, 0, -3), 1e-4f);
  // Quarter of the way: 22.5 degrees, length 1.25.
  Vector3 q = Vector3::Slerp(a, b, 0.25f);
  EXPECT_VEC3_NEAR(q, Vector3(std::sin(Mathf::PI / 8), 0, std::cos(Mathf::PI / 8)) * 1.25f, 1e-5f);
  // Opposite directions still rotate (through some perpendicular) and keep interpolating length.
  Vector3 o = Vector3::Slerp(Vector3(0, 0, 1), Vector3(0, 0, -3), 0.5f);
  // Which perpendicular is taken is left open, so only the length, halfway from 1 to 3, and the
  // missing z part are checked.
  EXPECT_NEAR(o.magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(o.z, 0.0f, 1e-5f);
  // Zero vector: falls back to lerp.
  EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::zero, Vector3(0, 0, 4), 0.5f), Vector3(0, 0, 2), 1e-6f);
}

TEST(Vector3, RotateTowards) {
  // Turn and length have separate limits: 45 of the 90 degrees are covered, and the length grows
  // by 0.5 from 1 towards 2.
  Vector3 r = Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, Mathf::PI / 4, 0.5f);
  EXPECT_VEC3_NEAR(r, Vector3(1, 0, 1).normalized() * 1.5f, 1e-5f);
  Vector3 full = Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, Mathf::PI, 10.0f);
  EXPECT_VEC3_NEAR(full, Vector3::right * 2.0f, 1e-5f);
}

TEST(Vector3, SmoothDampConverges) {
  Vector3 v, x;
  // The same v goes into each call, so the smoothing can carry its velocity between frames. 300
  // steps of 1/60 make 5 seconds, over 16 times the smoothing time, and the infinite limit leaves
  // the speed uncapped.
  for (int i = 0; i < 300; ++i) x = Vector3::SmoothDamp(x, Vector3(0, 0, 10), v, 0.3f, Mathf::Infinity, 1.0f / 60);
  EXPECT_VEC3_NEAR(x, Vector3(0, 0, 10), 1e-3f);
}

TEST(Vector3, OrthoNormalize) {
  // The first vector keeps its direction and only changes length; the second loses its part along
  // the first, so (1, 1, 0) becomes (1, 0, 0). Both are changed in place.
  Vector3 n(0, 2, 0), t(1, 1, 0);
  Vector3::OrthoNormalize(n, t);
  EXPECT_VEC3_NEAR(n, Vector3::up, 1e-6f);
  EXPECT_VEC3_NEAR(t, Vector3::right, 1e-6f);
}

TEST(Vector4, Basics) {
  Vector4 a(1, 2, 3, 4), b(4, 3, 2, 1);
  EXPECT_EQ(a + b, Vector4(5, 5, 5, 5));
  EXPECT_EQ(a - b, Vector4(-3, -1, 1, 3));
  EXPECT_EQ(a * 2.0f, Vector4(2, 4, 6, 8));
  EXPECT_EQ(a / 2.0f, Vector4(0.5f, 1, 1.5f, 2));
  EXPECT_EQ(-a, Vector4(-1, -2, -3, -4));
  EXPECT_FLOAT_EQ(Vector4::Dot(a, b), 20.0f);
  EXPECT_EQ(Vector4::Lerp(a, b, 0.5f), Vector4(2.5f, 2.5f, 2.5f, 2.5f));
  EXPECT_EQ(Vector4::Lerp(a, b, 5.0f), b);
  // Extrapolated per component, as in 1 + (4 - 1) * 2 = 7 for x and 4 + (1 - 4) * 2 = -2 for w.
  EXPECT_EQ(Vector4::LerpUnclamped(a, b, 2.0f), Vector4(7, 4, 1, -2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
  // The conversion simply drops w; there is no perspective divide, or x would be 0.25.
  EXPECT_EQ(static_cast<Vector3>(a), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
  EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).normalized(), Vector4::zero);
  EXPECT_EQ(a[3], 4.0f);
}

}  // namespace
}  // namespace engine
