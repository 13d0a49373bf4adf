#pragma once
// Matrix4x4: 4x4 float matrix, column-major like GLM: m[col * 4 + row]. Column vectors:
// M * v, and (A * B) * v == A * (B * v). TRS(p, r, s) == Translate(p) * Rotate(r) * Scale(s).
// Projections use GLM's left-handed functions with clip depth -1..1 (perspectiveLH_NO,
// orthoLH_NO): +z goes into the screen and NDC depth grows with distance.
#include <iosfwd>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {0};

  constexpr Matrix4x4() = default;
  // Columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static const Matrix4x4 identity, zero;

  // Element at row, column.
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  // Flat column-major index, as in GLM's value_ptr.
  constexpr float& operator[](int i) { return m[i]; }
  constexpr float operator[](int i) const { return m[i]; }
  const float* data() const { return m; }
  float* data() { return m; }

  constexpr Vector4 GetColumn(int c) const { return Vector4(m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]); }
  constexpr Vector4 GetRow(int r) const { return Vector4(m[r], m[4 + r], m[8 + r], m[12 + r]); }
  constexpr void SetColumn(int c, const Vector4& v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
  }
  constexpr void SetRow(int r, const Vector4& v) {
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
  }
  constexpr Vector3 GetPosition() const { return Vector3(m[12], m[13], m[14]); }

  Matrix4x4 inverse() const;
  constexpr Matrix4x4 transpose() const {
    Matrix4x4 t;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) t.m[r * 4 + c] = m[c * 4 + r];
    return t;
  }
  float determinant() const;
  bool isIdentity() const;
  // Rotation part of a TRS matrix (columns normalised).
  Quaternion rotation() const;
  // Column lengths of the upper 3x3 (sign of a mirroring is not recovered).
  Vector3 lossyScale() const;

  // Full 4x4 transform of a point with perspective divide by w.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform of a point (the last row is assumed 0 0 0 1).
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
  }
  // Upper 3x3 only (directions; no translation).
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
  }

  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
  // glm::perspectiveLH_NO(radians(fovDegrees), aspect, near, far); fov is vertical.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  // glm::orthoLH_NO(left, right, bottom, top, near, far).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // glm::lookAtLH(eye, target, up): the VIEW matrix (world -> camera space, camera looks
  // along +z). Its inverse is the camera's local-to-world matrix.
  static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

  std::string ToString() const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] + a.m[8 + row] * b.m[c * 4 + 2] +
                         a.m[12 + row] * b.m[c * 4 + 3];
  return r;
}
constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return Vector4(a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                 a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                 a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                 a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w);
}
// Exact element-wise comparison.
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
