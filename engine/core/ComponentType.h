#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/Reflection.h"

namespace engine {

class Component;

/// Hooks a component type defines; the engine calls only these.
enum HookBits : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookLateUpdate = 1u << 4,
  kHookFixedUpdate = 1u << 5,
  kHookOnDisable = 1u << 6,
  kHookOnDestroy = 1u << 7,
  kHookTrigger = 1u << 8,    // any of OnTriggerEnter/Stay/Exit
  kHookCollision = 1u << 9,  // OnCollisionEnter/Exit
  kHookParticleStopped = 1u << 10,
  kHookOnGUI = 1u << 11,
  kHookTriggerStay = 1u << 12,  // OnTriggerStay itself: stays are delivered every step, only to these
};

using MessageArg = std::any;
using MessageHandler = std::function<void(Component&, const MessageArg&)>;

/// What the registry knows of one component type.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t hooks = 0;
  Component* (*create)() = nullptr;
  Component* (*copy)(const Component&) = nullptr;  // null for types that cannot be copied
  void (*read)(Component&, JsonReadVisitor&) = nullptr;
  void (*write)(Component&, JsonWriteVisitor&) = nullptr;
  void (*visitRefs)(Component&, RefVisitor&) = nullptr;
  std::map<std::string, MessageHandler> messages;

  bool Has(uint32_t hook) const { return (hooks & hook) != 0; }
};

}  // namespace engine
