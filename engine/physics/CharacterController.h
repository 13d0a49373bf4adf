#pragma once
#include "engine/physics/BodyLink.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A walking character: a circle of `radius` driven by `Move`. It slides along buildings and walls,
/// cannot pass through them and shoves lighter bodies out of its way. It carries its own body, so it
/// needs no Rigidbody.
class CharacterController final : public Collider {
 public:
  CharacterController() { ownLink_ = &link_; }
  CharacterController(const CharacterController& other)
      : Collider(other), radius_(other.radius_), height_(other.height_), center_(other.center_) {
    ownLink_ = &link_;
  }
  ~CharacterController() override;

  /// Mass of the body, kilograms: heavy next to a pedestrian's 1 kg so that it pushes them aside.
  static constexpr float kMass = 80.0f;

  /// Moves by `delta` (y ignored) over the next physics step, sliding along what it touches.
  /// Several calls before a step add up; one step covers at most 0.9 radius (45 m/s for 0.5 m).
  void Move(const Vector3& delta);
  /// Velocity of the last step's actual motion (y = 0).
  Vector3 velocity() const { return Vector3(link_.velX, 0.0f, link_.velZ); }
  /// Always true: the game's ground is flat.
  bool isGrounded() const { return true; }

  float radius() const { return radius_; }
  void set_radius(float r);
  float height() const { return height_; }
  void set_height(float h);
  Vector3 center() const { return center_; }
  void set_center(const Vector3& c);

  bool Outline(const Vector3& scale, PlanarShape& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("radius", radius_);
    v("height", height_);
    v("center", center_);
  }

 private:
  friend class PhysicsWorld;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Vector3 center_ = Vector3::zero;
  BodyLink link_;
};

}  // namespace engine
