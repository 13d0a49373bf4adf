#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

/// A trigger volume that stops what the leaders push through it: every physics step, the body of
/// a collider tagged "Player" that is not a leader itself (a pushing collider) stands still.
class AreaEffector3D : public engine::Behaviour {
 public:
  void OnTriggerStay(engine::Collider* other) override;

  template <class V>
  void Visit(V&) {}
};
