#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box: `size` x and z lie on the ground plane, y gives the height for bounds and for the points
/// drawn above it (health bars). Sizes are scaled by the transform.
class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void set_center(const Vector3& c);
  Vector3 size() const { return size_; }
  /// x and z must be positive and finite; otherwise the box is left out of the world (logged once).
  void set_size(const Vector3& s);

  bool Outline(const Vector3& scale, PlanarShape& out) const override;

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("center", center_);
    v("size", size_);
  }

 private:
  Vector3 center_ = Vector3::zero;
  Vector3 size_ = Vector3::one;
};

}  // namespace engine
