#pragma once
// Street furniture and greenery: a few shared meshes that the city repeats many times, so every
// kind is one instanced draw.
#include <memory>

#include "engine/render/Mesh.h"

/// Builds (once) and hands out the city's decoration meshes. Each stands on y = 0 at the origin.
class PropModelBuilder {
 public:
  enum class Prop { RoundTree, PineTree, Bush, Bench, Lamp, Count };

  /// The shared mesh of a prop.
  static std::shared_ptr<engine::Mesh> Mesh(Prop prop);
  /// How far a prop reaches from its centre on the ground (metres), for keeping it clear of buildings.
  static float Radius(Prop prop);
  /// Drops the cached meshes.
  static void ClearCache();
};
