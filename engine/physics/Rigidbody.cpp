/*
 * Holds a body's settings on the component and passes them to a Box2D body while link_.body is
 * set. Without a body, settings and velocity are only stored, and placements go straight to the
 * transform. World (x, z) maps to Box2D (x, y), and the height travels beside the body in
 * link_.height. Setters check values as they arrive; values written through Visit are checked
 * later, in ApplySettings. Mass has to be restated through ApplyMass after whatever makes Box2D
 * recompute it.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsMembership.h"
#include "engine/physics/PlaneMath.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody);

namespace {
void Refuse(const Rigidbody* rb, const char* what, const Vector3& v) {
  Log::WarningOnce(fmt::format("physics:rb:{}:{}", rb->GetInstanceID(), what),
                   fmt::format("Rigidbody on '{}': {} ({}, {}, {}) is not finite; ignored", rb->gameObject()->name(),
                               what, v.x, v.y, v.z));
}
bool PlanarFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.z); }
}  // namespace

// Copies settings only: world, body link, collider list and pending velocity start at their
// defaults, so the copy does not share the original's b2Body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      useGravity(other.useGravity),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      freezeRotation_(other.freezeRotation_) {}

Rigidbody::~Rigidbody() {
  if (world_) PhysicsMembership::ForgetRigidbody(*world_, this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w) {
    Log::WarningOnce("physics:no-world",
                     "a rigidbody was enabled with no physics world; call PhysicsWorld::Install first");
    return;
  }
  PhysicsMembership::AddRigidbody(*w, this);
}

void Rigidbody::OnDisable() {
  if (world_) PhysicsMembership::RemoveRigidbody(*world_, this);
}

Vector3 Rigidbody::velocity() const {
  if (!link_.body) return pendingVelocity_;
  b2Vec2 v = link_.body->GetLinearVelocity();
  return Vector3(v.x, 0.0f, v.y);
}

void Rigidbody::set_velocity(const Vector3& v) {
  if (!PlanarFinite(v)) return Refuse(this, "velocity", v);
  pendingVelocity_ = Vector3(v.x, 0.0f, v.z);
  if (link_.body) link_.body->SetLinearVelocity(b2Vec2(v.x, v.z));
}

Vector3 Rigidbody::position() const {
  if (!link_.body) return transform()->position();
  b2Vec2 p = link_.body->GetPosition();
  return Vector3(p.x, link_.height, p.y);
}

void Rigidbody::set_position(const Vector3& p) {
  if (!plane::Usable(p)) return Refuse(this, "position", p);
  Transform* t = transform();
  t->set_position(p);
  if (!link_.body) return;
  // Keeps the heading. SetTransform does not wake a body, hence the SetAwake call after it.
  link_.body->SetTransform(b2Vec2(p.x, p.z), link_.body->GetAngle());
  link_.body->SetAwake(true);
  if (world_) PhysicsMembership::BodyPlaced(*world_);
  link_.height = p.y;
  link_.lastX = p.x;
  link_.lastZ = p.z;
  // Read after the transform was written, so the recorded version already counts this teleport.
  link_.version = t->version();
}

void Rigidbody::set_mass(float kg) {
  if (!std::isfinite(kg) || !(kg > 0.0f)) {
    Log::WarningOnce(fmt::format("physics:rb:{}:mass", GetInstanceID()),
                     fmt::format("Rigidbody on '{}': mass {} must be positive and finite; kept {}",
                                 gameObject()->name(), kg, mass_));
    return;
  }
  mass_ = kg;
  ApplyMass();
}

void Rigidbody::set_drag(float d) {
  if (!std::isfinite(d)) return;
  drag_ = std::max(0.0f, d);
  if (link_.body) link_.body->SetLinearDamping(drag_);
}

void Rigidbody::set_angularDrag(float d) {
  if (!std::isfinite(d)) return;
  angularDrag_ = std::max(0.0f, d);
  if (link_.body) link_.body->SetAngularDamping(angularDrag_);
}

void Rigidbody::set_isKinematic(bool k) {
  if (k == isKinematic_) return;
  isKinematic_ = k;
  if (world_ && link_.body) PhysicsMembership::ChangeBodyType(*world_, this);
}

void Rigidbody::set_freezeRotation(bool f) {
  freezeRotation_ = f;
  link_.writeYaw = !f;
  if (!link_.body) return;
  // Changing the rotation lock makes Box2D recompute the mass from the shapes, which would lose
  // the stated kilograms without ApplyMass.
  link_.body->SetFixedRotation(f);
  ApplyMass();
}

void Rigidbody::Sleep() {
  if (link_.body) link_.body->SetAwake(false);
}

void Rigidbody::WakeUp() {
  if (link_.body) link_.body->SetAwake(true);
}

bool Rigidbody::IsSleeping() const { return link_.body && !link_.body->IsAwake(); }

void Rigidbody::MovePosition(const Vector3& p) {
  if (!plane::Usable(p)) return Refuse(this, "MovePosition target", p);
  if (!link_.body) {
    transform()->set_position(p);
    return;
  }
  // Only records the target; the body has not moved yet. The height changes at once, so until the
  // step position() gives the new y with the old x and z.
  link_.move = BodyLink::Move::Target;
  link_.moveX = p.x;
  link_.moveZ = p.z;
  link_.height = p.y;
}

// Without a body, impulses and velocity changes add to pendingVelocity_, while forces and
// accelerations are dropped.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (!PlanarFinite(f)) return Refuse(this, "force", f);
  b2Body* b = link_.body;
  const b2Vec2 v(f.x, f.z);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // An acceleration of 2 on a 70 kg body becomes a force of 140.
      const b2Vec2 force = mode == ForceMode::Force ? v : mass_ * v;
      if (b && link_.ownPath) {
        // Out of Box2D: the crowd separation applies it over the next step.
        b->SetAwake(true);
        link_.forceX += force.x;
        link_.forceZ += force.y;
      } else if (b) {
        b->ApplyForceToCenter(force, true);
      }
      break;
    }
    case ForceMode::Impulse:
      if (b)
        b->ApplyLinearImpulseToCenter(v, true);
      else
        pendingVelocity_ += Vector3(f.x, 0.0f, f.z) / mass_;
      break;
    case ForceMode::VelocityChange:
      if (b)
        b->SetLinearVelocity(b->GetLinearVelocity() + v);
      else
        pendingVelocity_ += Vector3(f.x, 0.0f, f.z);
      break;
  }
}

// Fields written by a scene file or the inspector reach the body here.
void Rigidbody::ApplySettings() {
  settingsDirty_ = false;
  // Visit writes past the setters, so the checks are repeated here. A bad mass is replaced in the
  // field itself, body or not; bad damping is corrected only in what the body receives.
  if (!std::isfinite(mass_) || !(mass_ > 0.0f)) mass_ = 1.0f;
  if (!link_.body) return;
  link_.body->SetLinearDamping(std::isfinite(drag_) ? std::max(0.0f, drag_) : 0.0f);
  link_.body->SetAngularDamping(std::isfinite(angularDrag_) ? std::max(0.0f, angularDrag_) : 0.0f);
  link_.body->SetFixedRotation(freezeRotation_);
  link_.writeYaw = !freezeRotation_;
  if (world_) PhysicsMembership::ChangeBodyType(*world_, this);
  // Last, because the calls above can make Box2D recompute the mass.
  ApplyMass();
}

// Box2D derives mass from the shapes' areas; the game states it in kilograms instead.
void Rigidbody::ApplyMass() {
  b2Body* b = link_.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // Inertia scales with the mass to keep the shapes' mass distribution: if they give 2 kg and
  // inertia 0.5, a mass_ of 70 gives scale 35 and inertia 17.5. Shapes without mass keep scale 1
  // rather than dividing by zero.
  const float scale = md.mass > 0.0f ? mass_ / md.mass : 1.0f;
  md.I *= scale;
  md.mass = mass_;
  b->SetMassData(&md);
}

}  // namespace engine
