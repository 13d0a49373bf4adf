/*
 * Ties a collider to the physics world and answers geometric queries about it. Enabling registers
 * it through PhysicsMembership, and link_ leads back to that world and its body; while link_ is
 * null, edits stay in the component. The queries need no link: each call places the subclass's
 * Outline with the current transform, so they follow a moved object at once.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/PhysicsMembership.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

Collider::~Collider() {
  if (link_) PhysicsMembership::ForgetCollider(*link_->world, this);
}

Rigidbody* Collider::attachedRigidbody() const { return link_ ? link_->body : nullptr; }

PhysicsWorld* Collider::world() const { return link_ ? link_->world : nullptr; }

// Only raises a flag, so several setters in a row do not each rebuild the shape, unlike
// set_isTrigger, which rebuilds at once.
void Collider::MarkShapeDirty() {
  if (link_) link_->shapeDirty = true;
}

void Collider::OnEnable() {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w) {
    Log::WarningOnce("physics:no-world",
                     "a collider was enabled with no physics world; call PhysicsWorld::Install first");
    return;
  }
  PhysicsMembership::AddCollider(*w, this);
}

void Collider::OnDisable() {
  if (link_) PhysicsMembership::RemoveCollider(*link_->world, this);
}

void Collider::set_isTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (link_) PhysicsMembership::RebuildCollider(*link_->world, this);
}

// The key holds the instance ID and not the message, so one collider's different refusals share a
// single warning, however often Outline runs.
void Collider::RefuseSize(const std::string& what) const {
  Log::WarningOnce("physics:size:" + std::to_string(GetInstanceID()),
                   fmt::format("{} on '{}': {}", type() ? type()->name : "Collider",
                               gameObject() ? gameObject()->name() : std::string("?"), what));
}

namespace {

// The outline placed in the world: centre on the plane, heading, height range.
struct Placed {
  PlanarShape s;
  float x = 0.0f, z = 0.0f, angle = 0.0f, y = 0.0f;
};

// False without a transform or when Outline refuses; `out` is then incomplete and callers must use
// their fallback.
bool Place(const Collider& c, Placed& out) {
  Transform* t = c.transform();
  if (!t || !c.Outline(t->lossyScale(), out.s)) return false;
  Vector3 p = t->position();
  out.angle = plane::BodyAngle(t->rotation());
  float cx = out.s.cx, cz = out.s.cz;
  // The centre offset is already scaled, so it is turned first and then added to the position.
  plane::Rotate(out.angle, cx, cz);
  out.x = p.x + cx;
  out.z = p.z + cz;
  out.y = p.y;
  return true;
}

}  // namespace

Bounds Collider::bounds() const {
  Placed p;
  if (!Place(*this, p)) {
    Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero, Vector3::zero);
  }
  float ex, ez;
  if (p.s.kind == PlanarShape::Kind::Circle) {
    ex = ez = p.s.radius;
  } else {
    // Half widths of the upright rectangle around the turned box: hx 2 and hz 1 at 90 degrees give
    // ex 1 and ez 2.
    float c = std::fabs(std::cos(p.angle)), s = std::fabs(std::sin(p.angle));
    ex = c * p.s.hx + s * p.s.hz;
    ez = s * p.s.hx + c * p.s.hz;
  }
  Bounds b;
  b.center = Vector3(p.x, p.y + 0.5f * (p.s.yMin + p.s.yMax), p.z);
  b.extents = Vector3(ex, 0.5f * (p.s.yMax - p.s.yMin), ez);
  return b;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  Placed p;
  if (!Place(*this, p)) return transform() ? transform()->position() : point;
  float dx = point.x - p.x, dz = point.z - p.z;
  if (p.s.kind == PlanarShape::Kind::Circle) {
    float d = std::sqrt(dx * dx + dz * dz);
    // Points inside stay put; offset (3, 4) with radius 1 has length 5 and shrinks to (0.6, 0.8).
    if (d > p.s.radius) {
      dx *= p.s.radius / d;
      dz *= p.s.radius / d;
    }
  } else {
    // Clamping works only along the box's own axes, hence the turn there and back.
    plane::Rotate(-p.angle, dx, dz);
    dx = std::fmax(-p.s.hx, std::fmin(p.s.hx, dx));
    dz = std::fmax(-p.s.hz, std::fmin(p.s.hz, dz));
    plane::Rotate(p.angle, dx, dz);
  }
  float y = std::fmax(p.y + p.s.yMin, std::fmin(p.y + p.s.yMax, point.y));
  return Vector3(p.x + dx, y, p.z + dz);
}

}  // namespace engine
