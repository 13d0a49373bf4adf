#pragma once
// Where the city's trees, bushes, benches and lamps go: lamps along the curbs, trees and benches
// behind the sidewalks, bushes at the corners of crossings and a sprinkle of trees on open grass.
// Nothing lands on a road or inside a building's box. The same inputs give the same placements.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/world/models/PropModelBuilder.h"
#include "game/world/models/StreetPlan.h"

/// One decoration to place.
struct PropPlacement {
  PropModelBuilder::Prop prop;
  engine::Vector3 position;
  float yawDegrees = 0.0f;
};

/// Places decorations for a street plan and the buildings' footprints.
class StreetDecorator {
 public:
  float spacingMetres = 12.0f;  // between decorations along a road side
  float openGridMetres = 9.0f;  // sampling step for trees on open grass
  float openTreeChance = 0.4f;
  float islandApothem = 0.0f;  // open-grass trees stay this far inside (0: none are scattered)
  float shoreApothem = 0.0f;   // nothing stands beyond the island's octagonal shore (0: no shore)
  uint32_t seed = 1;

  /// Decorations for the plan around the given building footprints.
  std::vector<PropPlacement> Place(const StreetPlan& plan, const std::vector<GroundRect>& buildings) const;
};
