/*
 * Runs overlap, ray and line queries against small scenes of named balls and boxes and compares
 * the results with distances worked out by hand. The scene is built through the fixture's helpers
 * and then stepped once before the first query. Layer masks, buffer sizes and trigger handling are
 * varied to show what is left out of a result. Malformed queries are judged by their empty result
 * and by how far the warning counter moves.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapFillsTheBufferNearestFirstWithinTheMask) {
  // Distances from the origin: a 1, b 2, c 3 (team1), d 2 (tie with b: the older id wins).
  auto* a = Ball("a", {1, 0, 0}, 0.1f, "team0");
  auto* b = Ball("b", {0, 0, 2}, 0.1f, "team0");
  auto* c = Ball("c", {-3, 0, 0}, 0.1f, "team1");
  auto* d = Ball("d", {0, 0, -2}, 0.1f, "team0");
  // At distance 9 this ball lies well outside the query radius of 4, so it must not show up in the
  // unmasked or the masked results.
  Ball("far", {9, 0, 0}, 0.1f, "team0");
  Steps(1);

  struct Case {
    uint32_t mask;
    int size;
    std::vector<GameObject*> expected;
  };
  const uint32_t team0 = LayerMask::GetMask({"team0"}), both = LayerMask::GetMask({"team0", "team1"});
  // In the first row three balls match but the buffer holds two: a at 1 comes first, then b beats
  // d on the tie at 2, and d is dropped. The last row has a mask that matches no ball, which gives
  // a count of 0.
  for (const Case& k : std::vector<Case>{{team0, 2, {a, b}},
                                         {team0, 8, {a, b, d}},
                                         {both, 8, {a, b, d, c}},
                                         {LayerMask::GetMask({"team1"}), 1, {c}},
                                         {LayerMask::GetMask({"Npc"}), 4, {}}}) {
    // The array is larger than some of the sizes passed in and starts out null, so a write beyond
    // the returned count can be seen.
    Collider* out[8] = {};
    int n = Physics::OverlapSphereNonAlloc(Vector3::zero, 4.0f, out, k.size, k.mask);
    // The count must match before the loop runs, because n also indexes the expected list.
    ASSERT_EQ(n, static_cast<int>(k.expected.size())) << "mask " << k.mask << " size " << k.size;
    for (int i = 0; i < n; ++i) EXPECT_EQ(out[i]->gameObject(), k.expected[i]) << "slot " << i;
    for (int i = n; i < 8; ++i) EXPECT_EQ(out[i], nullptr) << "written past the count";
  }
  auto all = Physics::OverlapSphere(Vector3::zero, 4.0f, both);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3]->gameObject(), c);
}

TEST_F(QueryTest, OverlapTestsTheExactShapeAndCanSkipTriggers) {
  // A rotated box whose bounding square reaches the query point but whose outline does not.
  auto* box = Box("rotated", {0, 0, 0}, {2, 1, 2});
  // Turned by 45 degrees, the 2 by 2 box has its corners on the axes at about 1.41. The point
  // (1.3, 1.3) is inside the bounding square but about 0.84 from the slanted edge, more than the
  // radius of 0.2, while (1.3, 0) is inside the outline.
  box->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
  Box("zone", {10, 0, 0}, {4, 1, 4}, "Area", true);
  Steps(1);
  Collider* out[4];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.3f, 0, 1.3f}, 0.2f, out, 4), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.3f, 0, 0}, 0.2f, out, 4), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 1.0f, out, 4), 1);
  // The same sphere found the zone one line earlier, so the trigger option alone turns the count
  // from 1 to 0.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 1.0f, out, 4, kAllLayers, QueryTriggers::Ignore), 0);
}

TEST_F(QueryTest, RaycastFindsTheNearestHitAndRaycastAllOrdersThem) {
  Box("w2", {2, 0, 0}, {0.5f, 3, 4}, "Wall");
  Box("w5", {5, 0, 0}, {0.5f, 3, 4}, "Building");
  Box("w8", {8, 0, 0}, {0.5f, 3, 4}, "Wall");
  Steps(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "w2");
  // The box is 0.5 thick and centred at 2, so its near face is at 2 - 0.25 = 1.75, and the normal
  // points back towards the ray's start.
  EXPECT_NEAR(hit.distance, 1.75f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit.transform, hit.collider->transform());

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, LayerMask::GetMask({"Building"})));
  EXPECT_EQ(hit.collider->gameObject()->name(), "w5");
  // A limit of 1.5 ends before the first face at 1.75.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.5f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit)) << "a vertical ray crosses nothing on the plane";

  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject()->name(), "w2");
  EXPECT_EQ(hits[1].collider->gameObject()->name(), "w5");
  EXPECT_EQ(hits[2].collider->gameObject()->name(), "w8");
  EXPECT_LT(hits[1].distance, hits[2].distance);

  // From inside w5 the ray leaves it unreported.
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit));
  // The next near face is that of w8 at 7.75, so the search goes on past the box the ray starts
  // in.
  EXPECT_EQ(hit.collider->gameObject()->name(), "w8");
}

TEST_F(QueryTest, LinecastOneMetreUpIsTheSameCastOnThePlane) {
  auto* target = Ball("target", {4, 0, 3}, 0.5f, "Npc", false);
  Box("wall", {2, 0, -3}, {1, 3, 1}, "Wall");
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {4, 1, 3}, hit));
  EXPECT_EQ(hit.collider->gameObject(), target);
  // The target's centre is 5 away (a 3-4-5 triangle) and its radius is 0.5, so the line meets it
  // at 4.5. The hit point keeps the height of the line, not that of the ball.
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {4, 1, 3}, hit, LayerMask::GetMask({"Wall"})));
  // This line is 2.5 long and the target's surface starts at 4.5.
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {2, 1, 1.5f}, hit)) << "stops short of the target";
}

TEST_F(QueryTest, BadQueriesAreRefusedWithOneLogLine) {
  Ball("a", {0, 0, 0}, 0.5f);
  Steps(1);
  Collider* out[2];
  // The counter may already hold earlier warnings, so the checks compare with this baseline.
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, 1.0f, out, 0), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, 1.0f, nullptr, 2), 0);
  // An empty buffer and a null buffer share one warning. The same holds for the two bad spheres
  // and the two bad rays below, so six refused calls add three lines.
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({NAN, 0, 0}, 1.0f, out, 2), 0);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, -1.0f, out, 2), 0);
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 2);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({-3, 0, 0}, {INFINITY, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({-3, 0, 0}, {1, 0, 0}, hit, NAN));
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 3);
  // An endless ray is fine.
  EXPECT_TRUE(Physics::Raycast({-3, 0, 0}, {1, 0, 0}, hit, INFINITY));
}

}  // namespace
}  // namespace engine::test
