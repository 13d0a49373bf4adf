/*
 * Checks rays, planes and axis-aligned boxes against distances that can be worked out by hand.
 * Rays normalise their direction, so the distances returned by the plane and box queries are in
 * world units and can be passed to GetPoint. The hit distance is an output argument, and its value
 * on a miss is tested for the plane but not for the box.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace engine {
namespace {

TEST(Ray, NormalisesDirection) {
  Ray r(Vector3(1, 0, 0), Vector3(0, 0, 5));
  EXPECT_EQ(r.direction, Vector3::forward);
  // The direction had length 5; without normalising, the point would lie 15 units away instead of
  // 3.
  EXPECT_EQ(r.GetPoint(3), Vector3(1, 0, 3));
  r.SetDirection(Vector3(0, -2, 0));
  EXPECT_EQ(r.direction, Vector3::down);
}

TEST(Plane, DistanceAndRaycast) {
  Plane ground(Vector3::up, Vector3(0, 2, 0));
  EXPECT_EQ(ground.normal, Vector3::up);
  // The stored distance is minus the dot product of normal and point, here -(1 * 2). A point's
  // signed distance is dot(normal, point) + distance, so height 5 gives 5 - 2 = 3.
  EXPECT_FLOAT_EQ(ground.distance, -2.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 5, 5)), 3.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 0, 5)), -2.0f);
  EXPECT_TRUE(ground.GetSide(Vector3(0, 3, 0)));
  EXPECT_FALSE(ground.GetSide(Vector3(0, 1, 0)));
  EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(1, 7, 1)), Vector3(1, 2, 1));

  float enter = -1;
  EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)), enter));
  // The ray drops 8 units at 45 degrees, so it travels 8 * sqrt(2) and also moves 8 along z.
  EXPECT_NEAR(enter, 8.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_VEC3_NEAR(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)).GetPoint(enter), Vector3(0, 2, 8), 1e-4f);
  // Parallel.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(1, 0, 0)), enter));
  EXPECT_EQ(enter, 0.0f);
  // Pointing away: negative distance, no hit.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, 1, 0)), enter));
  EXPECT_NEAR(enter, -8.0f, 1e-5f);
  // Normal is normalised.
  Plane p(Vector3(0, 0, 3), Vector3(0, 0, 1));
  EXPECT_EQ(p.normal, Vector3::forward);
  // With a unit normal the plane's distance is -1, so z = 4 gives 3; a normal left at length 3
  // would scale the result.
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(0, 0, 4)), 3.0f);
}

TEST(Bounds, SizeMinMax) {
  // The second argument is the full size, while extents holds half of it.
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
  b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
  // The centre is the midpoint, (-1 + 3) / 2 = 1, and the x extent is half the span, (3 + 1) / 2 =
  // 2.
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.extents, Vector3(2, 1, 1));
}

TEST(Bounds, ContainsEncapsulateIntersects) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_TRUE(b.Contains(Vector3(0, 0, 0)));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));  // faces inclusive
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
  b.Encapsulate(Vector3(3, 0, 0));
  // Only the side facing the new point moves; the opposite faces stay at -1, so the centre shifts.
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
  // The added box reaches up to 5 + 0.5 = 5.5 in y.
  EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));
  Bounds c(Vector3(10, 0, 0), Vector3(2, 2, 2));
  EXPECT_FALSE(b.Intersects(c));
  // This box starts at x = 3, exactly where b ends, so shared faces count as an intersection.
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(3.5f, 0, 0), Vector3(1, 1, 1))));  // touching
  EXPECT_TRUE(c.Intersects(c));
  Bounds e(Vector3::zero, Vector3(2, 2, 2));
  e.Expand(2.0f);
  // Expand adds its amount to the full size, which moves each face out by 1.
  EXPECT_EQ(e.size(), Vector3(4, 4, 4));
}

TEST(Bounds, ClosestPointAndRay) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0.5f, 0.5f)), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -7)), Vector3(1, 0.5f, -1));
  // The nearest point is (1, 0, 0), 2 units away, and the result is squared.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 0, 0)), 4.0f);

  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::forward), d));
  EXPECT_NEAR(d, 4.0f, 1e-5f);
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::back), d));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 3, -5), Vector3::forward), d));
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 0), Vector3::right), d));  // from inside
  // A ray that starts inside reports 0, not the distance to the face where it leaves.
  EXPECT_EQ(d, 0.0f);
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, -5, -5), Vector3(1, 1, 1)), d));
  // The ray enters at the corner (-1, -1, -1), 4 units along each axis from its start.
  EXPECT_NEAR(d, std::sqrt(3.0f) * 4.0f, 1e-4f);
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3::right)));
}

}  // namespace
}  // namespace engine
