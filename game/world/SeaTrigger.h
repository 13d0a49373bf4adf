#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

/// On a sea trigger of the city's coast: a car that drives in fades away and, once it is
/// invisible, leaves the scene. Cars sense the sea themselves (their kinematic bodies never touch
/// static triggers) and call in here; dynamic bodies arrive through the physics contact.
class SeaTrigger : public engine::Behaviour {
 public:
  float removeDelay = 2.5f;  // seconds after entering; the fade takes 2

  void OnTriggerEnter(engine::Collider* other) override;

  template <class V>
  void Visit(V& v) {
    v("removeDelay", removeDelay);
  }
};
