#pragma once
// Developer gallery: one car of every colour in a row.
#include "engine/core/Behaviour.h"

/// Parks one car per colour along its object's x axis, all facing the same way.
class CarShowcase : public engine::Behaviour {
 public:
  float spacingMetres = 5.0f;
  float yawDegrees = 90.0f;  // of every car, local to the row

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("spacingMetres", spacingMetres);
    v("yawDegrees", yawDegrees);
  }
};
