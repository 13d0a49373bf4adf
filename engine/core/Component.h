#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

/// The per-frame hook lists the engine keeps, and each component's place in them.
enum HookListIndex : int { kUpdateList, kLateUpdateList, kFixedUpdateList, kOnGuiList, kHookListCount };

/// Something attached to a game object. The hooks are virtual with empty defaults; the type's
/// registration records which ones a component type overrides, and only those are called.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// The registered type of this component (name, hooks, messages, fields).
  const ComponentType* type() const { return type_; }

  /// Behaviours can be switched off; plain components (Transform, colliders' shape data) are always on.
  virtual bool isEnabledSelf() const { return true; }
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  bool CompareTag(const std::string& tag) const;
  void SendMessage(const std::string& message) const;

  // Hooks, called by the engine in the documented order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(Collider*) {}
  virtual void OnCollisionExit(Collider*) {}
  virtual void OnParticleSystemStopped() {}
  virtual void OnGUI() {}

 protected:
  const std::string& objectName() const override;
  void setObjectName(const std::string& n) override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class HookLists;
  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;                      // OnEnable delivered and not yet matched by OnDisable
  int hookSlots_[kHookListCount] = {-1, -1, -1, -1};  // positions in the engine's hook lists
  int startSlot_ = -1;                                // position in the engine's waiting-for-Start list
};

}  // namespace engine
