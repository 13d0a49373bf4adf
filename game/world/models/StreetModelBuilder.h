#pragma once
// Road surfaces, lane markings, crosswalks and raised sidewalks with white curbs for a street
// plan, as one static mesh: streets never move, so the whole network is a single draw.
#include <memory>

#include "engine/render/Mesh.h"
#include "game/world/models/StreetPlan.h"

/// Builds the street mesh of a plan.
class StreetModelBuilder {
 public:
  static constexpr float kRoadY = 0.02f;
  static constexpr float kMarkingY = 0.04f;
  static constexpr float kSidewalkY = 0.15f;     // curb height
  static constexpr float kAvenueMetres = 13.0f;  // roads this wide get two lanes each way

  /// Roads, crossings, markings and sidewalks of the plan (empty mesh for an empty plan).
  static std::shared_ptr<engine::Mesh> Build(const StreetPlan& plan);
};
