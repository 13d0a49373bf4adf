#pragma once
// Developer gallery: every building style of every level in a grid, at each level's usual size.
#include "engine/core/Behaviour.h"

/// Lays out levels front to back (level 0 nearest) and styles left to right from its object.
class BuildingShowcase : public engine::Behaviour {
 public:
  float columnMetres = 24.0f;  // between styles
  float rowMetres = 26.0f;     // between levels
  int colourOffset = 0;        // shifts the facade colours, to see the palette on each style

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("columnMetres", columnMetres);
    v("rowMetres", rowMetres);
    v("colourOffset", colourOffset);
  }
};
