/*
 * Checks the scalar helpers of MathTool and the segment helpers of Math3d against results worked
 * out by hand. The tests call static functions, share no state and need no engine, so their order
 * does not matter. The cases lean toward the edges: empty ranges, zero steps, touching end points
 * and points beyond a segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/utils/Math3d.h"
#include "game/utils/MathTool.h"

using engine::Vector2;
using engine::Vector3;
using QorUtils::Math3d;
using QorUtils::MathTool;

namespace {

// The range is half open: min can be returned, max cannot. A value outside moves by whole spans,
// so -9 in [0,8) becomes -9 + 16 = 7 and 1 in [2,5) becomes 1 + 3 = 4. An empty range such as
// [2,2) and a reversed one such as [5,3) both give 0.
TEST(MathToolTest, WrapIsCircular) {
  struct Case {
    int value, min, max, expected;
  };
  for (auto c : {Case{-1, 0, 8, 7}, Case{8, 0, 8, 0}, Case{3, 2, 2, 0}, Case{17, 0, 8, 1}, Case{-9, 0, 8, 7},
                 Case{1, 2, 5, 4}, Case{5, 5, 3, 0}})
    EXPECT_EQ(MathTool::Wrap(c.value, c.min, c.max), c.expected) << c.value << " in [" << c.min << "," << c.max << ")";
}

TEST(MathToolTest, SnapsRoundHalvesToEvenAndIgnoreAZeroGap) {
  EXPECT_FLOAT_EQ(MathTool::SnapTo(2.5f, 1.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(MathTool::SnapTo(3.5f, 1.0f, 0.0f), 4.0f);
  // The third argument widens the step: 5 + 1 = 6, and 7 / 6 rounds to one step, hence 6.
  EXPECT_FLOAT_EQ(MathTool::SnapTo(7.0f, 5.0f, 1.0f), 6.0f);
  EXPECT_FLOAT_EQ(MathTool::SnapToFloor(9.9f, 5.0f, 0.0f), 5.0f);
  EXPECT_FLOAT_EQ(MathTool::SnapToCeil(5.1f, 5.0f, 0.0f), 10.0f);
  // A zero step gives no grid to snap to, so the value comes back as it was.
  EXPECT_FLOAT_EQ(MathTool::SnapTo(1.3f, 0.0f, 0.0f), 1.3f);
  EXPECT_FLOAT_EQ(MathTool::SnapToFloor(1.3f, 0.0f, 0.0f), 1.3f);
}

TEST(MathToolTest, MapScalerAndAverages) {
  EXPECT_FLOAT_EQ(MathTool::MapScaler(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(MathTool::MapScaler(-1.0f), 0.5f);
  EXPECT_FLOAT_EQ(MathTool::MapScaler(2.0f), 3.0f);
  EXPECT_FLOAT_EQ(MathTool::Map(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_FLOAT_EQ(MathTool::Map(20.0f, 0.0f, 10.0f, 0.0f, 1.0f), 2.0f);  // not clamped
  std::vector<int> ints{1, 2, 2};
  // Integer division drops the fraction: 5 / 3 gives 1. An empty span gives 0 for integers but NaN
  // for floats.
  EXPECT_EQ(MathTool::Average(std::span<const int>(ints)), 1);
  EXPECT_EQ(MathTool::Average(std::span<const int>()), 0);
  EXPECT_TRUE(std::isnan(MathTool::Average(std::span<const float>())));
}

TEST(Math3dTest, SegmentIntersections) {
  // Crossing at (1, 1).
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}), Vector3(1, 1, 0));
  // A vertical segment against a sloped one.
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({1, -1, 0}, {1, 3, 0}, {0, 0, 0}, {2, 2, 0}), Vector3(1, 1, 0));
  // End to end: the shared end point.
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {3, 0, 0}), Vector3(1, 1, 0));
  // Disjoint, parallel, and two verticals give zero.
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {6, -3, 0}), Vector3::zero);
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}), Vector3::zero);
  // These two lie on one line and overlap, yet the answer is zero, so a zero result does not prove
  // that the segments are apart.
  EXPECT_EQ(Math3d::LineLineIntersectionPoint({0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 2, 0}), Vector3::zero);

  EXPECT_TRUE(Math3d::IsLineLineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  EXPECT_TRUE(Math3d::IsLineLineIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}));
  EXPECT_TRUE(Math3d::IsLineLineIntersection({0, 0}, {1, 1}, {1, 1}, {3, 0}));    // touching ends
  EXPECT_FALSE(Math3d::IsLineLineIntersection({0, 0}, {2, 0}, {3, -1}, {3, 1}));  // B beyond A's end
  EXPECT_FALSE(Math3d::IsLineLineIntersection({0, 0}, {2, 0}, {1, 1}, {1, 3}));   // A short of B
  EXPECT_FALSE(Math3d::IsLineLineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}));
  EXPECT_FALSE(Math3d::IsLineLineIntersection({0, 0}, {1, 1}, {3, 0}, {4, -5}));
}

TEST(Math3dTest, ProjectionsClipToTheSegmentAndRotationKeepsTheCentre) {
  Vector3 p1(0, 0, 0), p2(10, 0, 0);
  EXPECT_EQ(Math3d::ProjectPointOnLineSegment(p1, p2, {4, 3, 0}), Vector3(4, 0, 0));
  EXPECT_EQ(Math3d::ProjectPointOnLineSegment(p1, p2, {-4, 3, 0}), p1);
  EXPECT_EQ(Math3d::ProjectPointOnLineSegment(p1, p2, {14, 3, 0}), p2);
  // The side code is 0 between the ends, 1 before p1 and 2 beyond p2.
  EXPECT_EQ(Math3d::PointOnWhichSideOfLineSegment(p1, p2, {5, 0, 0}), 0);
  EXPECT_EQ(Math3d::PointOnWhichSideOfLineSegment(p1, p2, {-1, 0, 0}), 1);
  EXPECT_EQ(Math3d::PointOnWhichSideOfLineSegment(p1, p2, {11, 0, 0}), 2);
  // A quarter turn about +y through (1, 0, 1) turns +z toward +x.
  EXPECT_EQ(Math3d::RotateRound({1, 0, 2}, {1, 0, 1}, Vector3::up, 90.0f), Vector3(2, 0, 1));
}

}  // namespace
