/*
 * Holds the table of component types that registration fills and lookups read. One map owns the
 * types by name; the other points to the same objects by C++ type.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {
struct Types {
  std::map<std::string, std::unique_ptr<ComponentType>> byName;
  std::map<std::type_index, const ComponentType*> byType;
};
// Built on first use, so a type registered by a static initialiser finds it ready.
Types& types() {
  static Types t;
  return t;
}
}  // namespace

void TypeRegistry::Add(std::unique_ptr<ComponentType> type) {
  auto& t = types();
  if (t.byName.count(type->name)) {
    Log::Error("component type {} registered twice", type->name);
    return;
  }
  // Must come before the move below, which empties `type`.
  t.byType[type->type] = type.get();
  t.byName[type->name] = std::move(type);
}

const ComponentType* TypeRegistry::Find(const std::string& name) {
  auto& t = types();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
  auto& t = types();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() {
  std::vector<const ComponentType*> out;
  for (auto& [n, t] : types().byName) out.push_back(t.get());
  return out;
}

}  // namespace engine
