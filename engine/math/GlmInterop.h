#pragma once
// Engine-internal conversions between the math types and GLM (renderer, physics glue).
// Layouts match: Matrix4x4 and glm::mat4 are both column-major (m[col * 4 + row]).
// Quaternion (x, y, z, w) <-> glm::quat(w, x, y, z): same rotation, same Hamilton product.
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

inline glm::vec2 ToGlm(const Vector2& v) { return glm::vec2(v.x, v.y); }
inline glm::vec3 ToGlm(const Vector3& v) { return glm::vec3(v.x, v.y, v.z); }
inline glm::vec4 ToGlm(const Vector4& v) { return glm::vec4(v.x, v.y, v.z, v.w); }
inline glm::vec4 ToGlm(const Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); }
inline glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::mat4 ToGlm(const Matrix4x4& m) {
  glm::mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r[c][row] = m.m[c * 4 + row];
  return r;
}

inline Vector2 FromGlm(const glm::vec2& v) { return Vector2(v.x, v.y); }
inline Vector3 FromGlm(const glm::vec3& v) { return Vector3(v.x, v.y, v.z); }
inline Vector4 FromGlm(const glm::vec4& v) { return Vector4(v.x, v.y, v.z, v.w); }
inline Quaternion FromGlm(const glm::quat& q) { return Quaternion(q.x, q.y, q.z, q.w); }
inline Matrix4x4 FromGlm(const glm::mat4& m) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[c][row];
  return r;
}

}  // namespace engine
