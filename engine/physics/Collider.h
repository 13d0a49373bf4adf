#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct BodyLink;
struct ColliderLink;

/// The outline of a collider on the ground plane, in its object's frame with the scale applied.
struct PlanarShape {
  enum class Kind : uint8_t { Circle, Box };
  Kind kind = Kind::Circle;
  float cx = 0.0f, cz = 0.0f;      // centre, metres
  float radius = 0.0f;             // circles
  float hx = 0.0f, hz = 0.0f;      // boxes: half extents, metres
  float yMin = 0.0f, yMax = 0.0f;  // height range relative to the object's y (bounds only)
};

/// A shape on the ground plane. Without a rigidbody on its object or a parent it is static and may
/// be moved by its transform; with one it moves with that body. Triggers report overlaps instead of
/// pushing.
class Collider : public Behaviour {
 public:
  Collider() = default;
  Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  /// Switching between trigger and solid ends the current contacts (with exit events).
  void set_isTrigger(bool trigger);
  /// The rigidbody this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  /// World box around the collider: x and z from the outline, y from its height range.
  Bounds bounds() const;
  /// Nearest point of the collider to `point` (the point itself when inside), height clamped to the bounds.
  Vector3 ClosestPoint(const Vector3& point) const;

  /// The outline for a world scale; false (and one log line for this object) when its sizes are unusable.
  virtual bool Outline(const Vector3& scale, PlanarShape& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("isTrigger", isTrigger_);
    MarkShapeDirty();
  }

 protected:
  /// Sizes changed: the world rebuilds the shape before the next step.
  void MarkShapeDirty();
  /// Logs once per object that a size is refused.
  void RefuseSize(const std::string& what) const;
  PhysicsWorld* world() const;
  BodyLink* ownLink_ = nullptr;  // character controllers carry their own body

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;

  ColliderLink* link_ = nullptr;  // the world's state of this collider; null outside a world
};

}  // namespace engine
