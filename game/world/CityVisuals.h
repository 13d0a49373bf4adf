#pragma once
// Dresses the city of the scene when it starts: building models on every building, road surfaces
// with markings and sidewalks between the crossings, the island ground, the quay walls, the sea,
// and trees, bushes, benches and lamps. The scene file only holds the city as data (buildings with
// their boxes, crossings, walls); this component turns it into renderers.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/world/models/StreetPlan.h"

namespace engine {
class Transform;
}

/// The city's visuals, built in Start (once every object of the scene is awake) from the objects
/// "Buildings", "CrossPoints" and "Walls".
class CityVisuals : public engine::Behaviour {
 public:
  bool decorate = true;             // trees, bushes, benches and lamps
  float seaExtentMetres = 1400.0f;  // from the island's centre
  float fogStartMetres = 0.0f;      // both above zero: this scene's haze, else the default daylight
  float fogEndMetres = 0.0f;
  float sidewalkMetres = 2.5f;
  float islandApothemMetres = 0.0f;  // island centre to the middle of a coast side; 0: from the walls
  static constexpr float kMaxIslandApothemMetres = 1000.0f;
  bool scatterTrees = true;  // trees on open grass as well as along the streets

  void Start() override;

  /// The crossings under `crossRoot` and the roads between them: the neighbours its RoadPoints
  /// recorded when there are any, else the same search along the axes the road graph makes.
  static StreetPlan ReadStreetPlan(engine::Transform* crossRoot, float sidewalkMetres);
  /// Puts a model on every building under `buildingsRoot` and returns their footprints.
  static std::vector<GroundRect> DressBuildings(engine::Transform* buildingsRoot);

  template <class V>
  void Visit(V& v) {
    v("decorate", decorate);
    v("seaExtentMetres", seaExtentMetres);
    v("fogStartMetres", fogStartMetres);
    v("fogEndMetres", fogEndMetres);
    v("sidewalkMetres", sidewalkMetres);
    v("islandApothemMetres", islandApothemMetres);
    v("scatterTrees", scatterTrees);
  }

 private:
  float DressCoast(const StreetPlan& plan, const std::vector<GroundRect>& buildings);
  void Decorate(const StreetPlan& plan, const std::vector<GroundRect>& buildings, float apothem);
};
