#pragma once
#include "engine/core/Behaviour.h"

/// A shot that speeds up along its heading and drops under gravity.
class BhvBullet : public engine::Behaviour {
 public:
  float speed = 1.0f;         // metres per second
  float acceleration = 1.0f;  // metres per second squared
  float gravity = 9.8f;       // metres per second of fall

  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("gravity", gravity);
  }
};
