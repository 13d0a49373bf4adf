/*
 * Gathers a walking character's movement requests and describes its shape as a circle with a
 * height range. Move adds to the pending displacement in the controller's own BodyLink, which also
 * holds the body. The shape setters only store and mark dirty, so values are checked when Outline
 * runs.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsMembership.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

ENGINE_COMPONENT(CharacterController);

CharacterController::~CharacterController() {
  // Here, while this is still a character controller: the base class no longer knows its body.
  if (world()) PhysicsMembership::ForgetCollider(*world(), this);
}

void CharacterController::Move(const Vector3& delta) {
  // y is not tested because it never reaches the link; a single bad x or z would spoil the running
  // sum.
  if (!plane::Finite(delta.x) || !plane::Finite(delta.z)) {
    Log::WarningOnce("physics:move:" + std::to_string(GetInstanceID()),
                     fmt::format("CharacterController on '{}': Move({}, {}, {}) is not finite; ignored",
                                 gameObject()->name(), delta.x, delta.y, delta.z));
    return;
  }
  // Without a body the request is dropped, not saved until one exists.
  if (!link_.body) return;
  link_.move = BodyLink::Move::Delta;
  link_.moveX += delta.x;
  link_.moveZ += delta.z;
}

void CharacterController::set_radius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

void CharacterController::set_height(float h) {
  height_ = h;
  MarkShapeDirty();
}

void CharacterController::set_center(const Vector3& c) {
  center_ = c;
  MarkShapeDirty();
}

bool CharacterController::Outline(const Vector3& scale, PlanarShape& out) const {
  if (!plane::Finite(radius_) || !(radius_ > 0.0f) || radius_ > plane::kMaxExtent || !plane::Finite(height_)) {
    RefuseSize(
        fmt::format("radius {} must be positive and finite (height {} finite); the character is left out of "
                    "the physics",
                    radius_, height_));
    return false;
  }
  if (!plane::Finite(center_) || !plane::Finite(scale)) {
    RefuseSize("centre or scale is not finite; the character is left out of the physics");
    return false;
  }
  // The shape must stay a circle, so the larger plane scale wins: radius 0.5 at scale (2, 1, 3)
  // becomes 1.5.
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.z));
  out.kind = PlanarShape::Kind::Circle;
  out.cx = center_.x * scale.x;
  out.cz = center_.z * scale.z;
  out.radius = std::clamp(radius_ * s, plane::kMinExtent, plane::kMaxExtent);
  // The height counts as at least the diameter: radius 0.5 with height 0.4 at scale 1 gives hy
  // 0.5, not 0.2.
  const float cy = center_.y * scale.y, hy = 0.5f * std::max(std::fabs(height_), 2.0f * radius_) * std::fabs(scale.y);
  out.yMin = cy - hy;
  out.yMax = cy + hy;
  return true;
}

}  // namespace engine
