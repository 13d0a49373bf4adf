/*
 * Builds, inverts, decomposes and prints 4x4 transforms. Translation, rotation and scale are
 * written straight into the column-major array, where elements 12 to 14 hold the position;
 * inverse, determinant, projections and the view matrix go through GLM and back. No method here
 * changes the matrix it is called on, so calls need no order.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>

#include "engine/math/GlmInterop.h"

namespace engine {

Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

// The comparison has no tolerance, so a matrix with rounding error left in one element is not
// identity.
bool Matrix4x4::isIdentity() const { return *this == identity; }

Quaternion Matrix4x4::rotation() const {
  // These are the z and y columns. LookRotation normalises the axes it builds from them, which
  // drops the scale; the x column is never read.
  Vector3 f = MultiplyVector(Vector3::forward), u = MultiplyVector(Vector3::up);
  return Quaternion::LookRotation(f, u);
}

Vector3 Matrix4x4::lossyScale() const {
  return Vector3(GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude());
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
  // An affine matrix gives w = 1. With Perspective, w is the point's z, so at z = 4 the results
  // are divided by 4.
  float inv = 1.0f / r.w;
  return Vector3(r.x * inv, r.y * inv, r.z * inv);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r = identity;
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // Needs a unit q, as nothing is normalised here. The terms match those of Quaternion * Vector3
  // and must stay in step with them.
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.m[0] = 1.0f - (yy + zz);
  r.m[1] = xy + wz;
  r.m[2] = xz - wy;
  r.m[3] = 0.0f;
  r.m[4] = xy - wz;
  r.m[5] = 1.0f - (xx + zz);
  r.m[6] = yz + wx;
  r.m[7] = 0.0f;
  r.m[8] = xz + wy;
  r.m[9] = yz - wx;
  r.m[10] = 1.0f - (xx + yy);
  r.m[11] = 0.0f;
  r.m[12] = 0.0f;
  r.m[13] = 0.0f;
  r.m[14] = 0.0f;
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 r = identity;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  Matrix4x4 r = Rotate(rot);
  // Scaling the rotation's columns equals Rotate * Scale without a matrix product; the bottom row
  // stays 0 0 0 1.
  for (int i = 0; i < 3; ++i) {
    r.m[i] *= scale.x;
    r.m[4 + i] *= scale.y;
    r.m[8 + i] *= scale.z;
  }
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
  return FromGlm(glm::lookAtLH(ToGlm(eye), ToGlm(target), ToGlm(up)));
}

std::string Matrix4x4::ToString() const {
  std::string s;
  char buf[96];
  for (int r = 0; r < 4; ++r) {
    std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", m[r], m[4 + r], m[8 + r], m[12 + r]);
    s += buf;
  }
  return s;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
  char buf[96];
  os << "[";
  for (int r = 0; r < 4; ++r) {
    // Walks rows across the column storage; identity prints as [1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0
    // 1].
    std::snprintf(buf, sizeof buf, "%s%.7g %.7g %.7g %.7g", r ? "; " : "", m.m[r], m.m[4 + r], m.m[8 + r], m.m[12 + r]);
    os << buf;
  }
  return os << "]";
}

}  // namespace engine
