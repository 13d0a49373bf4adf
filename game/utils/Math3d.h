#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace QorUtils {

/// Small vector-geometry helpers. The segment tests work in the x-y plane.
class Math3d {
 public:
  /// `position` rotated by `angle` degrees about `axis` through `center`.
  static engine::Vector3 RotateRound(const engine::Vector3& position, const engine::Vector3& center,
                                     const engine::Vector3& axis, float angle);
  /// Crossing point (x, y, 0) of two segments, or zero when they do not meet (z ignored).
  static engine::Vector3 LineLineIntersectionPoint(const engine::Vector3& lineAStart, const engine::Vector3& lineAEnd,
                                                   const engine::Vector3& lineBStart, const engine::Vector3& lineBEnd);
  /// True when the segments a1-a2 and b1-b2 cross (parallel ones never do).
  static bool IsLineLineIntersection(const engine::Vector2& a1, const engine::Vector2& a2, const engine::Vector2& b1,
                                     const engine::Vector2& b2);
  /// True when (x, y) lies in the box spanned by the two ends, bounds included.
  static bool IsInsideLine(const engine::Vector3& start, const engine::Vector3& end, float x, float y);
  /// Projection of `point` on the line; `lineVec` must be of unit length.
  static engine::Vector3 ProjectPointOnLine(const engine::Vector3& linePoint, const engine::Vector3& lineVec,
                                            const engine::Vector3& point);
  /// For a point on the line: 0 on the segment, 1 beyond p1, 2 beyond p2.
  static int PointOnWhichSideOfLineSegment(const engine::Vector3& p1, const engine::Vector3& p2,
                                           const engine::Vector3& point);
  /// Projection on the segment, clipped to its ends.
  static engine::Vector3 ProjectPointOnLineSegment(const engine::Vector3& p1, const engine::Vector3& p2,
                                                   const engine::Vector3& point);
};

}  // namespace QorUtils
