#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// A general follow camera: keeps an offset from a target, turned with the target's yaw, and
/// eases its position and angles towards it.
class BhvCameraFollow : public engine::Behaviour {
 public:
  bool followAtStart = true;
  engine::Vector3 pinOffset = engine::Vector3::zero;        // from the target, in the target's yaw frame
  engine::Vector3 defaultRotation = engine::Vector3::zero;  // pitch (x) and roll (z) to keep, degrees
  engine::Ref<engine::Transform> followTarget;
  bool isLookAt = false;
  float followLerpSpeed = 2.0f;      // per second
  float followLerpSpeedPlus = 1.0f;  // multiplier, raised for a short speed-up
  bool isFollow = false;

  void Start() override;
  void Update() override;

  /// Starts following `target` at `offset`.
  void Follow(engine::Transform* target, const engine::Vector3& offset);
  /// Stops following and forgets the offset.
  void UnFollow();
  /// Jumps to where the camera is heading.
  void ForceSetPostion();
  /// Looks straight at the target for `time` seconds.
  void SetLookAtDelay(float time);
  /// Catches up five times faster for `time` seconds.
  void SetRotateSpeedUp(float time);

  /// Where the camera wants to be for the current target and offset.
  engine::Vector3 DesiredPosition() const;

  template <class V>
  void Visit(V& v) {
    v("followAtStart", followAtStart);
    v("pinOffset", pinOffset);
    v("defaultRotation", defaultRotation);
    v("followTarget", followTarget);
    v("isLookAt", isLookAt);
    v("followLerpSpeed", followLerpSpeed);
    v("followLerpSpeedPlus", followLerpSpeedPlus);
    v("isFollow", isFollow);
  }

 private:
  engine::Routine LookAtFor(float time);
  engine::Routine SpeedUpFor(float time);
  engine::RoutineHandle lookAtRoutine_{};
  engine::RoutineHandle speedUpRoutine_{};
};
