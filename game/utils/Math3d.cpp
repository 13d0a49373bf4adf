/*
 * Computes line and segment geometry without keeping any state. The x-y plane tests solve for a
 * crossing and then check that it lies within both segments, either by bounding box or by
 * parameters in 0..1. The 3D projection on a segment chains two helpers: it projects on the
 * infinite line, then classifies the result to pick an end or the projection itself.
 */
#include "game/utils/Math3d.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace QorUtils {
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// The bounds are sorted first, so a segment may run in either direction.
bool Within(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }
float Cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
}  // namespace

Vector3 Math3d::RotateRound(const Vector3& position, const Vector3& center, const Vector3& axis, float angle) {
  return center + Quaternion::AngleAxis(angle, axis) * (position - center);
}

Vector3 Math3d::LineLineIntersectionPoint(const Vector3& aS, const Vector3& aE, const Vector3& bS, const Vector3& bE) {
  bool aVertical = aS.x == aE.x, bVertical = bS.x == bE.x;
  bool aHorizontal = aS.y == aE.y, bHorizontal = bS.y == bE.y;
  if ((aVertical && bVertical) || (aHorizontal && bHorizontal)) return Vector3::zero;
  // For a vertical B this divides by zero and leaves mB and cB unusable; the bVertical branch
  // below works from A's slope instead.
  float mB = (bE.y - bS.y) / (bE.x - bS.x);
  float cB = bS.y - bS.x * mB;
  float x, y;
  if (aVertical) {
    x = aS.x;
    y = mB * x + cB;
  } else {
    float mA = (aE.y - aS.y) / (aE.x - aS.x);
    float cA = aS.y - aS.x * mA;
    if (bVertical) {
      x = bS.x;
      y = mA * x + cA;
    } else {
      // Equates mA * x + cA with mB * x + cB. For (0,0)-(2,2) and (0,2)-(2,0), x = (0 - 2) / (-1 -
      // 1) = 1 and y = -1 + 2 = 1. Equal slopes divide by zero, which the finite check below turns
      // into no crossing.
      x = (cA - cB) / (mB - mA);
      y = mB * x + cB;
    }
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return Vector3::zero;
  if (IsInsideLine(aS, aE, x, y) && IsInsideLine(bS, bE, x, y)) return Vector3(x, y, 0.0f);
  return Vector3::zero;
}

bool Math3d::IsLineLineIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2) {
  Vector2 a = a2 - a1, b = b2 - b1, ab = a1 - b1;
  float d = Cross2(a, b);
  // The cross product is zero for parallel directions and also for a segment of no length, so
  // overlapping collinear segments count as not crossing.
  if (d == 0.0f) return false;
  // Parameters along B and along A; A's is (b1 - a1) x b, the negation of (a1 - b1) x b, which
  // would only ever accept segments that merely touch.
  float s = Cross2(a, ab) / d;
  float t = Cross2(b1 - a1, b) / d;
  return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

bool Math3d::IsInsideLine(const Vector3& start, const Vector3& end, float x, float y) {
  return Within(x, start.x, end.x) && Within(y, start.y, end.y);
}

Vector3 Math3d::ProjectPointOnLine(const Vector3& linePoint, const Vector3& lineVec, const Vector3& point) {
  return linePoint + lineVec * Vector3::Dot(point - linePoint, lineVec);
}

int Math3d::PointOnWhichSideOfLineSegment(const Vector3& p1, const Vector3& p2, const Vector3& point) {
  Vector3 lineVec = p2 - p1;
  Vector3 pointVec = point - p1;
  // A dot product of exactly zero gives 1, so p1 itself counts as beyond p1. With p1 at x = 0 and
  // p2 at x = 4, x = -1 gives 1, x = 3 gives 0 and x = 5 gives 2.
  if (Vector3::Dot(pointVec, lineVec) > 0.0f) {
    return pointVec.magnitude() <= lineVec.magnitude() ? 0 : 2;
  }
  return 1;
}

Vector3 Math3d::ProjectPointOnLineSegment(const Vector3& p1, const Vector3& p2, const Vector3& point) {
  Vector3 vector = p2 - p1;
  Vector3 projected = ProjectPointOnLine(p1, vector.normalized(), point);
  // When p1 equals p2 the dot product cannot be positive, so the result is p1.
  switch (PointOnWhichSideOfLineSegment(p1, p2, projected)) {
    case 1: return p1;
    case 2: return p2;
    default: return projected;
  }
}

}  // namespace QorUtils
