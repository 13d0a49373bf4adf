/*
 * Builds game objects, attaches components to them, passes named messages to those components and
 * looks objects up by name. Creation, activation and component wake-up go through EngineInternal
 * to the running engine, which owns the objects, while each object owns its components. Both
 * Create overloads make the object first and activate it last, so its place in the hierarchy is
 * settled before any hook runs.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject() = default;
// An explicit loop fixes the order, which std::vector's own destruction leaves unspecified.
GameObject::~GameObject() {
  // Components go before the object, last added first, as their owner is freed.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  GameObject* go = EngineInternal::NewGameObject(*e, name, e->activeSceneHandle());
  EngineInternal::ActivateNew(*e, go);
  return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  GameObject* go =
      EngineInternal::NewGameObject(*e, name, parent ? parent->gameObject()->sceneHandle() : e->activeSceneHandle());
  // Parenting comes before ActivateNew, so activation sees the parent's active state.
  if (parent) go->transform()->SetParent(parent, false);
  EngineInternal::ActivateNew(*e, go);
  return go;
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const ComponentType* t = TypeRegistry::Find(typeName);
  if (!t) {
    Log::Error("unknown component type '{}' on {}", typeName, name_);
    return nullptr;
  }
  return AddComponent(t, t->create());
}

// A null type is logged but the component is still attached; SendMessage then skips it.
Component* GameObject::AddComponent(const ComponentType* type, Component* c) {
  // Its hooks would never run: a type missing from its module's component list, or a module not installed.
  if (!type) Log::Error("component type {} is not registered; its module's Install registers it", typeid(*c).name());
  // Owner and type are set before OnComponentAdded, which may wake the component.
  c->gameObject_ = this;
  c->type_ = type;
  components_.emplace_back(c);
  // The first Transform added stays the object's transform; a later one does not replace it.
  if (auto* t = dynamic_cast<Transform*>(c)) {
    if (!transform_) transform_ = t;
  }
  if (Engine* e = Engine::Get()) EngineInternal::OnComponentAdded(*e, c);
  return c;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (Engine* e = Engine::Get()) EngineInternal::RefreshActivation(*e, this);
}

void GameObject::SendMessage(const std::string& message, const MessageArg& arg) const {
  if (!activeInHierarchy_) return;
  // Handlers may add components; walk a snapshot. State machines send every frame, so the usual
  // handful of components is copied to the stack rather than to the heap.
  constexpr size_t kOnStack = 16;
  // Sixteen components fit on the stack; a seventeenth moves the whole snapshot to the heap.
  Component* onStack[kOnStack];
  std::vector<Component*> onHeap;
  const size_t n = components_.size();
  Component** comps = onStack;
  if (n > kOnStack) {
    onHeap.resize(n);
    comps = onHeap.data();
  }
  for (size_t i = 0; i < n; ++i) comps[i] = components_[i].get();
  for (size_t i = 0; i < n; ++i) {
    Component* c = comps[i];
    if (!c->type() || !c->isEnabledSelf()) continue;
    auto it = c->type()->messages.find(message);
    if (it != c->type()->messages.end()) it->second(*c, arg);
  }
}

GameObject* GameObject::Find(const std::string& name) {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  // The active scene is searched before the kept objects, so its match wins when names repeat.
  for (int h : {e->activeSceneHandle(), Engine::kDontDestroyOnLoadScene}) {
    std::vector<Transform*> stack;
    auto roots = e->Roots(h);
    // Pushing in reverse makes the stack pop in hierarchy order: roots A and B, with C under A,
    // are visited A, C, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Skipping an inactive object also skips its whole subtree, as its children are never
      // pushed.
      if (!t->gameObject()->activeInHierarchy()) continue;
      if (t->gameObject()->name() == name) return t->gameObject();
      auto& kids = t->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
  }
  return nullptr;
}

}  // namespace engine
