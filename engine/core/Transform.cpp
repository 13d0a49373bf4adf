/*
 * Keeps each transform's local pose as the stored truth and derives the world pose from it on
 * demand. Setters write local values and mark the transform and its descendants dirty; the next
 * world read recomputes the cached matrix and rotation, cleaning ancestors first. World setters
 * convert through the parent and end in the local setters. Hierarchy changes edit the parent's
 * child list or, for a transform without a parent, go to the engine's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(Transform);

// Copies only the local pose. The copy starts with no parent or children, dirty and at version 0,
// so its links have to be set up separately.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// A dirty transform always has dirty children (cleaning a child cleans its parent first), so
// the walk stops at the first one already dirty.
void Transform::MarkDirty() {
  ++version_;
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// Asking the parent for its matrix cleans the parent first, which keeps the rule MarkDirty relies
// on. The caches are mutable, so this const call may write them.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      localToWorld_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = parent_->rotation() * localRotation_;
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  return m.MultiplyPoint3x4(Vector3::zero);
}

void Transform::set_position(const Vector3& p) { set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  localToWorldMatrix();
  return worldRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left to solve for
// local.
void Transform::set_rotation(const Quaternion& q) {
  set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis up the chain and ignores rotation: parent (2, 1, 1) and local (3, 1, 1)
// give (6, 1, 1).
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::set_localPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::set_localRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkDirty();
}

void Transform::set_localScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // A squared length: a target closer than 0.000001 units gives no usable direction, so the
  // rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (Engine* e = Engine::Get()) {
    auto roots = e->Roots(gameObject()->sceneHandle());
    auto it = std::find(roots.begin(), roots.end(), this);
    if (it != roots.end()) return static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    if (Engine* e = Engine::Get()) EngineInternal::SetRootIndex(*e, this, index);
    return;
  }
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the erase, so the index is the place in the final list: moving the first of
  // three children to 2 leaves two, and inserting at 2 puts it last.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows only the first child with a matching name and never goes back: if two children are named
// Gun and the first has no ShootPoint, "Gun/ShootPoint" gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// True for the transform itself too, which is how SetParent also refuses to make one its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::Detach() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
  } else if (Engine* e = Engine::Get()) {
    EngineInternal::RemoveRoot(*e, this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  Vector3 wp;
  Quaternion wr;
  Vector3 ws;
  if (worldPositionStays) {
    // Read before Detach, since these values still depend on the old parent.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  GameObject* go = gameObject();
  Engine* e = Engine::Get();
  Detach();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    int h = parent->gameObject()->sceneHandle();
    if (e && h != go->sceneHandle()) EngineInternal::MoveToScene(*e, go, h);
  } else {
    if (e && go->sceneHandle() == 0) {
      // a template's child stays a template; nothing to add
    } else if (e) {
      EngineInternal::AddRoot(*e, this);
    }
  }
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr;
    // Dividing by the parent's scale undoes lossyScale: world 6 under parent 2 gives local 3. A
    // zero parent axis can't be divided out, so the world value is used there.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one;
    localScale_ =
        Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed in both modes: under a new parent even an unchanged local pose gives a new world pose.
  MarkDirty();
  if (e) EngineInternal::RefreshActivation(*e, go);
}

}  // namespace engine
