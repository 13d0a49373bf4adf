#pragma once
#include "engine/core/Behaviour.h"

/// Asks the camera on its object for a depth texture when it starts, so the effects drawn over
/// the city can soften where they meet the ground and the buildings.
class CameraSetDepth : public engine::Behaviour {
 public:
  void Start() override;
};
