#pragma once
// The island under the city and the sea around it: a grass octagon, a sandy beach sloping into
// shallow turquoise water that deepens toward the open sea.
#include <memory>

#include "engine/render/Mesh.h"

/// Builds the ground and water meshes of an octagonal island centred on the origin whose flat
/// sides face the world axes.
class IslandModelBuilder {
 public:
  static constexpr float kWaterY = -0.3f;
  static constexpr float kBeachMetres = 9.0f;
  static constexpr float kShoreMetres = 45.0f;

  /// Grass from the centre to `apothem` (metres to the middle of each side) and the beach beyond.
  static std::shared_ptr<engine::Mesh> Ground(float apothem);
  /// The water: a light shore band fading into the sea, out to `seaExtent` metres from the centre.
  static std::shared_ptr<engine::Mesh> Sea(float apothem, float seaExtent);
};
