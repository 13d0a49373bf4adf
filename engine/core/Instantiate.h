#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

/// Deep copy of a game object's hierarchy under `parent` (or at the scene root); references that
/// point inside the copied hierarchy are remapped to the copy. Components are copied whole (copy
/// constructor); Awake/OnEnable run once the copy is complete.
GameObject* InstantiateObject(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

/// Copy of the object holding `original`, returning the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (!original) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return InstantiateObject(original, parent, worldPositionStays);
  } else {
    const GameObject* src = original->gameObject();
    size_t index = 0;
    for (; index < src->components().size(); ++index)
      if (src->components()[index].get() == original) break;
    GameObject* copy = InstantiateObject(src, parent, worldPositionStays);
    if (!copy || index >= copy->components().size()) return nullptr;
    return static_cast<T*>(copy->components()[index].get());
  }
}

/// Instantiate at a world position and rotation.
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
  T* copy = Instantiate(original, parent, false);
  if (copy) {
    Transform* t;
    if constexpr (std::is_same_v<T, GameObject>)
      t = copy->transform();
    else
      t = copy->transform();
    t->set_position(position);
    t->set_rotation(rotation);
  }
  return copy;
}

}  // namespace engine
