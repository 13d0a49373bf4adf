#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}
class PlayerAgent;

/// A car driving the roads from crossing to crossing; crowds break it open and it releases people.
/// Its first child is the car model.
class Car : public engine::Behaviour {
 public:
  int rewardCount = 20;       // people released when broken
  float hp = 100.0f;
  float mhp = 100.0f;
  float speed = 10.0f;        // metres per second
  bool isFadingOut = false;   // drove into the sea
  bool isBroken = false;
  engine::Ref<PlayerAgent> possessLeader;  // whose team hit it last
  engine::Ref<engine::Rigidbody> body;
  engine::Vector3 moveDir = engine::Vector3::zero;  // from the car to its target crossing
  int curSelectPoint = -1;    // road point id the car drives to; -1 for none

  void Awake() override;

  /// The model: the first child, which turns, shakes and sinks while the car object drives.
  engine::Transform* carModel() const;
  /// Heads for the nearest crossing. The direction is not consulted: the car starts in its
  /// template's orientation and turns toward the crossing as it drives.
  void Init(const engine::Vector3& dir);

  template <class V>
  void Visit(V& v) {
    v("rewardCount", rewardCount);
    v("hp", hp);
    v("mhp", mhp);
    v("speed", speed);
  }
};
