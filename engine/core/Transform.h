/*
 * Declares the pose and hierarchy node of a game object. Three local values are stored; the world
 * matrix, world rotation and what is built on them, such as directions and point conversions, come
 * from a cache refreshed on demand. Code that writes a local value or a parent link directly must
 * call MarkDirty afterwards, or world reads keep returning the old pose.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Position, rotation and scale of a game object, and its place in the hierarchy.
/// World values are derived from the local ones and cached until something above changes.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Transform* parent() const { return parent_; }
  /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A live view: SetParent and SetSiblingIndex edit this vector, so copy it before reparenting
  // children in a loop.
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  /// Finds a descendant by a slash-separated path of names ("Gun/ShootPoint").
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }

  // The reference is to the cache, whose contents change when a later read refreshes it; copy the
  // matrix to keep it.
  const Matrix4x4& localToWorldMatrix() const;
  // Inverted anew on each call; hold on to the result when converting many points.
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  // Uses the rotation alone, so position and scale don't affect the result.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

  // Moves along the world axes, whatever the rotation.
  void Translate(const Vector3& delta) { set_position(position() + delta); }
  // Multiplying on the right turns about the object's own axes.
  void Rotate(const Vector3& eulers) { set_localRotation(localRotation_ * Quaternion::Euler(eulers)); }
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target) {
    if (target) LookAt(target->position());
  }

  /// Bumped whenever the world pose may have changed (physics uses it to push moved colliders).
  uint32_t version() const { return version_; }

  template <class V>
  void Visit(V& v) {
    v("position", localPosition_);
    v("rotation", localRotation_);
    v("scale", localScale_);
    // A visitor may have written the fields directly, past the setters. One that only reads them
    // still causes a version bump.
    MarkDirty();
  }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void Detach();

  // This link and the parent's children_ must agree; Detach and SetParent change both. Null when
  // there is no parent.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity;
  mutable Quaternion worldRotation_ = Quaternion::identity;
  // Starts true so that the first world read computes the caches.
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
};

}  // namespace engine
