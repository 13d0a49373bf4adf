#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Keeps its object away from a target: within a short distance it runs straight off.
class BhvEscape : public engine::Behaviour {
 public:
  static constexpr float kRange = 5.0f;   // metres
  static constexpr float kSpeed = 10.0f;  // metres per second

  engine::Ref<engine::Transform> lockTarget;

  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("lockTarget", lockTarget);
  }
};
