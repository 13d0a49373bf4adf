#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A circle on the ground plane (a sphere as far as bounds go). The radius is scaled by the larger
/// of the transform's x and z scale.
class SphereCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void set_center(const Vector3& c);
  float radius() const { return radius_; }
  /// Must be positive and finite; otherwise the circle is left out of the world (logged once).
  void set_radius(float r);

  bool Outline(const Vector3& scale, PlanarShape& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("center", center_);
    v("radius", radius_);
  }

 private:
  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
};

}  // namespace engine
