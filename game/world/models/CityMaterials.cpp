/*
 * Creates city materials on demand and keeps them in one process-wide map, so callers asking for a
 * name share one object until Set or Reset changes the entry.
 */
#include "game/world/models/CityMaterials.h"

#include <map>

#include "engine/core/Log.h"

namespace {

std::map<std::string, std::shared_ptr<engine::Material>>& Registry() {
  static std::map<std::string, std::shared_ptr<engine::Material>> materials;
  return materials;
}

bool Known(const std::string& name) {
  for (const char* n : {"SimpleTown", "SimpleTown1", "CityGround", "CityProps", "CityCars", "CitySea"})
    if (name == n) return true;
  return false;
}

}  // namespace

std::shared_ptr<engine::Material> CityMaterials::Get(const std::string& name) {
  // operator[] adds an empty entry for a new name, and an empty entry counts as not made yet, so
  // after Set with null the next Get creates a plain lit material.
  auto& slot = Registry()[name];
  if (slot) return slot;
  if (!Known(name))
    engine::Log::WarningOnce("CityMaterials:" + name, "city material " + name + " is unknown; using plain lit");
  // Colours live in the vertices; the material only says how they are lit.
  slot = engine::Material::CreateLit(engine::Color::white);
  slot->name = name;
  return slot;
}

void CityMaterials::Set(const std::string& name, std::shared_ptr<engine::Material> material) {
  Registry()[name] = std::move(material);
}

void CityMaterials::Reset() { Registry().clear(); }
