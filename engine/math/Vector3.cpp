/*
 * Holds the longer Vector3 operations: turning one direction into another, damped following,
 * building an orthonormal pair, and text output. Slerp and RotateTowards share one scheme: split
 * both inputs into length and unit direction, find a perpendicular in their common plane, then
 * combine the two with cosine and sine.
 */
#include "engine/math/Vector3.h"

#include <cstdio>
#include <ostream>

namespace engine {
namespace {

// A unit vector perpendicular to the unit vector d.
Vector3 AnyPerpendicular(const Vector3& d) {
  // A cross product with a nearly parallel axis would vanish, so up replaces right once d leans
  // strongly along x. For d = (1, 0, 0) the result is (0, 0, 1).
  Vector3 c = Vector3::Cross(d, Mathf::Abs(d.x) < 0.9f ? Vector3::right : Vector3::up);
  return c.normalized();
}

// The unit vector perpendicular to da in the plane of da and db, pointing toward db.
Vector3 PerpendicularToward(const Vector3& da, const Vector3& db, float dot) {
  // Subtracting the part of db along da leaves the perpendicular part. Nothing remains for
  // opposite directions, where any perpendicular serves.
  Vector3 p = (db - da * dot).normalized();
  if (p.sqrMagnitude() == 0.0f) p = AnyPerpendicular(da);
  return p;
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float la = a.magnitude(), lb = b.magnitude();
  if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
  Vector3 da = a / la, db = b / lb;
  float len = la + (lb - la) * t;
  float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(dot);
  // At such a small angle the plane of rotation is poorly defined, so the directions are blended
  // directly.
  if (theta < 1e-5f) return LerpUnclamped(da, db, t).normalized() * len;
  Vector3 perp = PerpendicularToward(da, db, dot);
  float phi = theta * t;
  // For a = (1, 0, 0), b = (0, 3, 0) and t = 0.5, phi is 45 degrees and len is 2, giving about
  // (1.41, 1.41, 0).
  return (da * std::cos(phi) + perp * std::sin(phi)) * len;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float la = current.magnitude(), lb = target.magnitude();
  if (la < kEpsilon || lb < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 da = current / la, db = target / lb;
  float len = Mathf::MoveTowards(la, lb, maxMagnitudeDelta);
  float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(dot);
  // A negative maxRadiansDelta turns away from target; the lower bound stops it at the direction
  // exactly opposite.
  float phi = Mathf::Clamp(maxRadiansDelta, theta - Mathf::PI, theta);
  if (phi >= theta) return db * len;
  Vector3 perp = PerpendicularToward(da, db, dot);
  return (da * std::cos(phi) + perp * std::sin(phi)) * len;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: x = 1 gives about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  // Saved because target is moved below when change is shortened to respect maxSpeed.
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;
  // A positive dot product means the step passed the requested target, so it lands there and
  // stops.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = Vector3(0.0f, 0.0f, 0.0f);
  }
  return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.normalized();
  if (normal.sqrMagnitude() == 0.0f) normal = Vector3::right;
  // normal must be final before this, because it defines the plane that tangent is flattened onto.
  tangent = ProjectOnPlane(tangent, normal).normalized();
  if (tangent.sqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

std::string Vector3::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
  return buf;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
  return os << buf;
}

}  // namespace engine
