#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components())
      if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
  }
  return nullptr;
}

template <class T, class F>
bool EventSystem::Execute(GameObject* go, F&& fn) {
  if (!go) return false;
  bool any = false;
  // Copy: a handler may add components.
  std::vector<Component*> comps;
  for (auto& c : go->components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (auto* h = dynamic_cast<T*>(c); h && c->isActiveAndEnabled()) {
      fn(*h);
      any = true;
    }
  return any;
}

}  // namespace engine
