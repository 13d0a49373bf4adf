#pragma once
#include "engine/core/Behaviour.h"

namespace CollectMode {

/// Turns one city of the collection scene into its model when created: building models on the
/// children of its "Buildings", streets between the crossings of its "CrossPoints", the island
/// ground with its beach, the sea around it, and trees and street furniture. It works below its
/// own object only, so several cities can share the scene, and it builds in Awake, before the
/// scene's other components look for the buildings' renderers and materials.
class CityModel : public engine::Behaviour {
 public:
  float islandApothemMetres = 190.0f;  // centre to the middle of a coast side
  float seaExtentMetres = 900.0f;
  bool decorate = true;

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("islandApothemMetres", islandApothemMetres);
    v("seaExtentMetres", seaExtentMetres);
    v("decorate", decorate);
  }
};

}  // namespace CollectMode
