#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BodyLink.h"

namespace engine {

class Collider;
class PhysicsWorld;

/// How AddForce applies its vector.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Makes its object (and the colliders on it and its children) a moving body on the ground plane.
/// Dynamic unless kinematic. The plane has no gravity; heights stay as the transform has them.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// Velocity on the plane in metres per second (y is always 0).
  Vector3 velocity() const;
  /// Sets the velocity (y ignored) and wakes the body; a non-finite value is refused.
  void set_velocity(const Vector3& v);
  /// World position: the body's place on the plane at the transform's height.
  Vector3 position() const;
  /// Teleports the body and its transform.
  void set_position(const Vector3& p);

  float mass() const { return mass_; }
  /// Kilograms; must be positive and finite.
  void set_mass(float kg);
  /// Linear damping, per second.
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  bool isKinematic() const { return isKinematic_; }
  /// A kinematic body is moved by game code only and pushes dynamic bodies without being pushed.
  void set_isKinematic(bool k);
  bool freezeRotation() const { return freezeRotation_; }
  /// Frozen bodies never turn, and the physics never writes their transform's rotation.
  void set_freezeRotation(bool f);
  /// Kept for scene files; the ground plane has no gravity.
  bool useGravity = false;

  /// Puts the body to sleep until something touches or moves it.
  void Sleep();
  /// Wakes the body.
  void WakeUp();
  /// True while the solver skips the body.
  bool IsSleeping() const;

  /// Moves to `p` over the next step: kinematic bodies sweep there (pushing what is in the way),
  /// dynamic ones are placed there.
  void MovePosition(const Vector3& p);
  /// Applies a force, acceleration, impulse or velocity change (y ignored).
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  /// The colliders that move with this body.
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("isKinematic", isKinematic_);
    v("freezeRotation", freezeRotation_);
    v("useGravity", useGravity);
    settingsDirty_ = true;
  }

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  void ApplyMass();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  bool settingsDirty_ = false;
  Vector3 pendingVelocity_ = Vector3::zero;  // set before the body exists
  PhysicsWorld* world_ = nullptr;
  BodyLink link_;
  std::vector<Collider*> colliders_;
};

}  // namespace engine
