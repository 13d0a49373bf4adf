#pragma once
// The city's shared materials by name. Every building draws with "SimpleTown" or "SimpleTown1",
// so all of them batch and a mode that wants the whole town in other clothes swaps two entries.
#include <memory>
#include <string>

#include "engine/render/Material.h"

/// Registry of the shared city materials.
class CityMaterials {
 public:
  /// The shared material of that name, made on first use: "SimpleTown" and "SimpleTown1" for
  /// buildings, "CityGround" for streets and ground, "CityProps" for trees and street furniture,
  /// "CityCars", "CitySea". Any other name is logged once and gets a plain lit material.
  static std::shared_ptr<engine::Material> Get(const std::string& name);
  /// Replaces the material handed out under `name` from now on (renderers already holding the
  /// old one keep it until they are given the new one).
  static void Set(const std::string& name, std::shared_ptr<engine::Material> material);
  /// The building material for a level: the lower town and the high-rises each share one.
  static const char* BuildingMaterialName(int level) { return level <= 2 ? "SimpleTown" : "SimpleTown1"; }
  /// Forgets every material (a new engine or a test).
  static void Reset();
};
