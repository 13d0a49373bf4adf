#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectRegistry.h"

namespace engine {

/// The untyped part of a reference: slot and generation of the target in the object registry.
struct RefBase {
  uint32_t slot = 0;
  uint32_t generation = 0;

  Object* object() const { return slot ? ObjectRegistry::Resolve(slot, generation) : nullptr; }
  void setObject(const Object* o) {
    slot = o ? o->registrySlot() : 0;
    generation = o ? o->registryGeneration() : 0;
  }
  bool operator==(const RefBase& o) const { return slot == o.slot && generation == o.generation; }
};

/// A reference to an object or component that may be kept beyond the current call.
/// Reads back as null once the target has been destroyed.
template <class T>
class Ref : public RefBase {
 public:
  using Target = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* p) { setObject(p); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) {
    slot = o.slot;
    generation = o.generation;
  }

  /// The target, or null when it is gone.
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Ref& operator=(const T* p) {
    setObject(p);
    return *this;
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(const Ref& o) const { return RefBase::operator==(o); }
};

}  // namespace engine
