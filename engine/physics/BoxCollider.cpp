/*
 * Supplies the flat outline of a box collider from its local centre and size. The setters store
 * what they are given and mark the shape dirty; the values are checked when Outline runs, which
 * refuses bad ones with a warning.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::set_center(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

void BoxCollider::set_size(const Vector3& s) {
  size_ = s;
  MarkShapeDirty();
}

bool BoxCollider::Outline(const Vector3& scale, PlanarShape& out) const {
  // y only has to be finite: a zero or negative height passes, since its magnitude is used below.
  if (!plane::Finite(size_) || !(size_.x > 0.0f) || !(size_.z > 0.0f) || size_.x > plane::kMaxExtent ||
      size_.z > plane::kMaxExtent) {
    RefuseSize(fmt::format("size ({}, {}, {}) needs positive, finite x and z; the box is left out of the physics",
                           size_.x, size_.y, size_.z));
    return false;
  }
  if (!plane::Finite(center_) || !plane::Finite(scale)) {
    RefuseSize("centre or scale is not finite; the box is left out of the physics");
    return false;
  }
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
  out.kind = PlanarShape::Kind::Box;
  // The centre keeps the sign of the scale while the extents drop it: centre x 1 and size x 2 at
  // scale -3 give cx -3 and hx 3.
  out.cx = center_.x * scale.x;
  out.cz = center_.z * scale.z;
  // A scale animated through zero (pop-in tweens) is legitimate: keep a sliver of area for Box2D.
  out.hx = std::clamp(0.5f * size_.x * sx, plane::kMinExtent, plane::kMaxExtent);
  out.hz = std::clamp(0.5f * size_.z * sz, plane::kMinExtent, plane::kMaxExtent);
  const float cy = center_.y * scale.y, hy = 0.5f * std::fabs(size_.y) * sy;
  out.yMin = cy - hy;
  out.yMax = cy + hy;
  return true;
}

}  // namespace engine
