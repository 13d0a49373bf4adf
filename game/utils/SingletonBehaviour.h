#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace QorUtils {

/// A persistent component on its own object "[TypeName]", made on first access and kept across
/// scene loads. Only Instance() assigns the instance: a copy placed in a scene by hand is not it.
/// T must be registered with ENGINE_COMPONENT. A T that overrides OnDestroy calls this one.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
 public:
  /// The live instance; creates its object when there is none (needs a running engine).
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    const engine::ComponentType* type = engine::TypeRegistry::Of<T>();
    auto* go = engine::GameObject::Create("[" + (type ? type->name : std::string("Singleton")) + "]");
    engine::Object::DontDestroyOnLoad(go);
    T* t = go->AddComponent<T>();
    instance_ = t;
    return t;
  }
  /// The live instance or null, without creating one.
  static T* Existing() { return instance_.get(); }

  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  // A Ref rather than a pointer: it reads back null once the engine that owned the object is gone.
  static inline engine::Ref<T> instance_;
};

}  // namespace QorUtils
