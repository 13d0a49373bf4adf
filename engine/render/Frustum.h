#pragma once
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

/// Six planes with normals pointing inside: left, right, bottom, top, near, far.
struct Frustum {
  std::array<Plane, 6> planes;

  /// The frustum of a projection * view matrix (GL clip space, depth -1..1).
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  /// True when the box touches the inside; a box exactly on a face counts as inside.
  bool Intersects(const Bounds& b) const;
  /// True when the point is inside or on a face.
  bool Contains(const Vector3& p) const;
};

/// The axis-aligned box around `local` after transforming it by `m`.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

}  // namespace engine
