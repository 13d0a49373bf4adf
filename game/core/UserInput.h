#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/IPlayerInput.h"

class AgentModel;

/// Steers the player's leader from touches: a drag measured from where the finger went down sets
/// a heading, like a stick anchored there, and the leader keeps it after the finger lifts.
class UserInput : public engine::Behaviour, public IPlayerInput {
 public:
  /// Shorter drags (pixels, squared) leave the heading as it was.
  static constexpr float kMinDragSqr = 100.0f;

  engine::Vector2 _startTouchPos = engine::Vector2::zero;  // screen pixels where the touch went down
  bool isTouching = false;
  float _angle = 0.0f;  // degrees
  engine::Vector3 _velocity = engine::Vector3::zero;
  engine::Vector3 targetPos = engine::Vector3::zero;  // never set for the human leader
  int teamId = 0;
  engine::Ref<AgentModel> model;

  int TeamID() const { return teamId; }

  void Awake() override;
  void Update() override;

  // IPlayerInput
  bool IsMoving() const override { return isTouching; }
  float Angle() const override { return _angle; }
  engine::Vector3 Velocity() const override { return _velocity; }
  engine::Vector3 TargetPos() const override { return targetPos; }
  void ResetCtrl() override;

  /// Heading angle (degrees) of a screen drag `d` for the camera's drag direction `moveDirection`.
  static float DragAngle(const engine::Vector2& d, const engine::Vector3& moveDirection);
  /// Unit walking direction on the ground for a heading angle in degrees.
  static engine::Vector3 HeadingOf(float angle);

 private:
  void OnTouchDown(const engine::Vector2& position);
};
