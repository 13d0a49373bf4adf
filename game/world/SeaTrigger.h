#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

/// On a sea trigger of the city's coast: a car that drives in starts fading away. Cars sense the
/// sea themselves (their kinematic bodies never touch static triggers) and call in here, while
/// dynamic bodies arrive through the physics contact.
class SeaTrigger : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;

  template <class V>
  void Visit(V&) {}
};
