/*
 * Turns the sphere's centre and radius, under the transform's scale, into a circle and a height
 * range; each setter marks the shape dirty and leaves value checks to Outline.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider);

void SphereCollider::set_center(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

void SphereCollider::set_radius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

// On refusal `out` is left untouched.
bool SphereCollider::Outline(const Vector3& scale, PlanarShape& out) const {
  if (!plane::Finite(radius_) || !(radius_ > 0.0f) || radius_ > plane::kMaxExtent) {
    RefuseSize(fmt::format("radius {} must be positive and finite; the sphere is left out of the physics", radius_));
    return false;
  }
  if (!plane::Finite(center_) || !plane::Finite(scale)) {
    RefuseSize("centre or scale is not finite; the sphere is left out of the physics");
    return false;
  }
  // Widest planar scale: stretching a pedestrian upwards must not make it fatter on the ground.
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.z));
  out.kind = PlanarShape::Kind::Circle;
  out.cx = center_.x * scale.x;
  out.cz = center_.z * scale.z;
  // With radius 0.5 and scale (1, 3, 2) the circle's radius is 1 and the half height 1.5. A zero
  // planar scale still gives kMinExtent.
  out.radius = std::clamp(radius_ * s, plane::kMinExtent, plane::kMaxExtent);
  const float cy = center_.y * scale.y, hy = radius_ * std::fabs(scale.y);
  out.yMin = cy - hy;
  out.yMax = cy + hy;
  return true;
}

}  // namespace engine
