#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Reflection.h"

namespace engine {

class Transform;

/// A scene node: name, layer, tag, active flag and components, the Transform first.
/// The engine owns every game object; create them with `GameObject::Create` or Instantiate.
class GameObject final : public Object {
 public:
  /// A new active game object at the root of the current scene.
  static GameObject* Create(const std::string& name = "GameObject");
  /// A new object under `parent` (local position zero).
  static GameObject* Create(const std::string& name, Transform* parent);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  int layer = 0;
  std::string tag = "Untagged";

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation delivers Awake/OnEnable (in hierarchy order) or OnDisable to the subtree.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry_Of<T>(), new T()));
  }
  /// Adds a component of a registered type by name; null (and a log line) when the name is unknown.
  Component* AddComponent(const std::string& typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Takes ownership of a component made elsewhere (loader, Instantiate) and wakes it if live.
  Component* AddComponent(const ComponentType* type, Component* c);

  /// Delivers a named message to every active component whose type handles it.
  void SendMessage(const std::string& message, const MessageArg& arg = {}) const;

  /// Finds an active root-level or nested object by name in the loaded scenes (slow; set-up only).
  static GameObject* Find(const std::string& name);

  /// Which scene holds it: 0 for templates (never live), otherwise the engine's scene handle.
  int sceneHandle() const { return sceneHandle_; }
  /// True for objects of a loaded template: they are copied, never run.
  bool isTemplate() const { return sceneHandle_ == 0; }

 protected:
  const std::string& objectName() const override { return name_; }
  void setObjectName(const std::string& n) override { name_ = n; }

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneLoader;
  GameObject();
  template <class T>
  static const ComponentType* TypeRegistry_Of();
  void Collect(std::vector<Component*>& out, bool includeInactive, const std::type_info* any) const;

  std::string name_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  int sceneHandle_ = 0;
  size_t engineIndex_ = 0;  // position in the engine's object list
};

inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
Object* RefTarget(GameObject* go) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else {
    return go ? go->GetComponent<T>() : nullptr;
  }
}

}  // namespace engine

#include "engine/core/GameObject.inl"
