#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace ZOL {

/// The SDK client's persistent component singleton: its object is named exactly after the type
/// and kept across scene loads. T must be registered with ENGINE_COMPONENT.
template <class T>
class BehaviourSingleton : public engine::Behaviour {
 public:
  /// The live instance; creates its object when there is none (needs a running engine).
  static T* GetSingleton() {
    if (T* t = instance_.get()) return t;
    const engine::ComponentType* type = engine::TypeRegistry::Of<T>();
    auto* go = engine::GameObject::Create(type ? type->name : std::string("BehaviourSingleton"));
    engine::Object::DontDestroyOnLoad(go);
    T* t = go->AddComponent<T>();
    instance_ = t;
    return t;
  }

  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace ZOL
