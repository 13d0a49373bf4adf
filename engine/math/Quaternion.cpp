/*
 * Converts rotations between quaternions, Euler angles, angle and axis, and pairs of directions,
 * and interpolates between them. LookRotation builds three perpendicular axes and hands them to
 * FromRotationMatrix, or falls back to FromToRotation when the up direction is of no use.
 * RotateTowards turns a step in degrees into a fraction for SlerpUnclamped. Interpolated results
 * are normalised before they are returned, so rounding does not build up over repeated steps.
 */
#include "engine/math/Quaternion.h"

#include <cstdio>
#include <ostream>

namespace engine {
namespace {

// Degrees wrapped into [0, 360), never -0 and never 360 after rounding to float.
float Wrap360(double deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360 in
  // float, so it is folded to 0. The zero test also turns -0 into 0.
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

// Quaternion of the rotation matrix with rows (m00 m01 m02 / m10 m11 m12 / m20 m21 m22).
Quaternion FromRotationMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                              float m22) {
  Quaternion q;
  float trace = m00 + m11 + m22;
  // Each branch takes one component from the diagonal and divides by s, four times that component.
  // The choice keeps s at about 2 or more for a rotation matrix. A half turn about y has diagonal
  // -1, 1, -1, so the third branch gives s = 4 and q = (0, 1, 0, 0).
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Half angles, because q acts twice in q v q*.
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
  Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
  Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
  return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
  // Decomposes R = Ry(yaw) * Rx(pitch) * Rz(roll), in double for robustness near gimbal lock
  // (the only double use of the module; the result is float).
  double qx = x, qy = y, qz = z, qw = w;
  double n = qx * qx + qy * qy + qz * qz + qw * qw;
  // Written as a negation so that NaN also ends here.
  if (!(n > 0.0)) return Vector3(0.0f, 0.0f, 0.0f);
  // Dividing by the squared length makes the matrix terms right for a quaternion that is not unit
  // length.
  double s = 2.0 / n;
  double r00 = 1.0 - s * (qy * qy + qz * qz);
  double r02 = s * (qx * qz + qw * qy);
  double r10 = s * (qx * qy + qw * qz);
  double r11 = 1.0 - s * (qx * qx + qz * qz);
  double r12 = s * (qy * qz - qw * qx);
  double r20 = s * (qx * qz - qw * qy);
  double r22 = 1.0 - s * (qx * qx + qy * qy);
  // r10 and r11 are cos(pitch) times the sine and cosine of roll, so this root is |cos(pitch)|. It
  // is never negative, which keeps pitch within -90 to 90 before wrapping.
  double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
  double pitch = std::atan2(-r12, cosPitch);
  double yaw, roll;
  if (cosPitch > 1e-7) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Gimbal lock: only yaw -/+ roll is defined; report it all as yaw.
    roll = 0.0;
    yaw = std::atan2(-r20, r00);
  }
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  return Vector3(Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg));
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Rounding can push w just past 1, where acos would return NaN.
  float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  // A negative w gives more than 180 degrees: w = -0.5 gives 240.
  angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
  if (s < 1e-6f) {
    axis = Vector3(1.0f, 0.0f, 0.0f);
    if (angle > 180.0f)
      angle = 360.0f;  // -identity
    else
      angle = 0.0f;
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // With upwards parallel to f there is no right axis to normalise.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r = r.normalized();
  // Recomputed because upwards need not be perpendicular to f. f and r are perpendicular unit
  // vectors, so u is already unit length.
  Vector3 u = Vector3::Cross(f, r);
  return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  // Opposite directions have a zero cross product, so a half turn about some perpendicular axis is
  // used. If a lies along x, crossing with right vanishes too and up takes over.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The parts are sin and 1 + cos of the full angle, in the same ratio as sin and cos of the half
  // angle, so normalising replaces the trigonometry.
  return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion e = b;
  float c = Dot(a, b);
  // b and -b are the same rotation; the sign with a positive dot product gives the shorter way.
  if (c < 0.0f) {
    c = -c;
    e = Quaternion(-b.x, -b.y, -b.z, -b.w);
  }
  float wa, wb;
  // For nearly equal rotations sin(theta) is close to zero, so linear weights avoid dividing by
  // it.
  if (c > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(Mathf::Min(c, 1.0f));
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize(Quaternion(a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float wa = 1.0f - t, wb = t * sign;
  return Normalize(Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a step of 30, t is 1/3. The cap at 1 prevents overshoot, while a
  // negative step passes through and turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::string Quaternion::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
  return buf;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g, %.9g)", q.x, q.y, q.z, q.w);
  return os << buf;
}

}  // namespace engine
