/*
 * Moves a camera smoothly behind a target. Follow stores the target and offset, and Update then
 * closes part of the remaining distance and angle each frame. Two timed routines change how Update
 * behaves: one makes the camera face the target, the other multiplies its speed. Follow and
 * UnFollow leave those routines running.
 */
#include "game/world/BhvCameraFollow.h"

#include "engine/core/Core.h"

using namespace engine;

ENGINE_COMPONENT(BhvCameraFollow);

void BhvCameraFollow::Start() {
  if (followAtStart && followTarget.get()) Follow(followTarget.get(), Vector3::zero);
}

void BhvCameraFollow::Follow(Transform* target, const Vector3& offset) {
  followTarget = target;
  pinOffset = offset;
  isFollow = true;
}

void BhvCameraFollow::UnFollow() {
  isFollow = false;
  pinOffset = Vector3::zero;
}

Vector3 BhvCameraFollow::DesiredPosition() const {
  const Transform* t = followTarget.get();
  // Without a target the current position is returned, so the desired place is where the object
  // already stands.
  if (!t) return transform()->position();
  const float yaw = t->eulerAngles().y;
  // Only the target's yaw turns the offset, so pitching or rolling the target does not swing the
  // camera around it.
  return t->position() + Quaternion::Euler(0.0f, yaw, 0.0f) * pinOffset;
}

void BhvCameraFollow::ForceSetPostion() {
  // Jumps straight to the goal without easing, and does so even while following is switched off.
  if (followTarget.get()) transform()->set_position(DesiredPosition());
}

void BhvCameraFollow::Update() {
  Transform* t = followTarget.get();
  if (!isFollow || !t) return;
  const Vector3 desired = DesiredPosition();
  const float s = followLerpSpeed * followLerpSpeedPlus;
  // This is the share of the remaining way covered this frame: speed 4 at 0.02 seconds gives 0.08,
  // or 0.4 while the speed-up factor is 5.
  const float k = s * Time::deltaTime;
  if (isLookAt) {
    transform()->LookAt(t->position());
  } else {
    const Vector3 e = transform()->eulerAngles();
    const float yaw = t->eulerAngles().y;
    transform()->set_eulerAngles(Vector3(Mathf::LerpAngle(e.x, defaultRotation.x, k), Mathf::LerpAngle(e.y, yaw, k),
                                         Mathf::LerpAngle(e.z, defaultRotation.z, k)));
  }
  transform()->set_position(Vector3::Lerp(transform()->position(), desired, k));
}

void BhvCameraFollow::SetLookAtDelay(float time) {
  // An earlier routine must be stopped, or its end would cut the new period short: calls of 2
  // seconds at times 0 and 1 would switch off at 2 instead of 3.
  if (lookAtRoutine_) StopRoutine(lookAtRoutine_);
  lookAtRoutine_ = StartRoutine(LookAtFor(time));
}

void BhvCameraFollow::SetRotateSpeedUp(float time) {
  // Stopped for the same reason: the older routine would reset the factor to 1 while the newer one
  // is still waiting.
  if (speedUpRoutine_) StopRoutine(speedUpRoutine_);
  speedUpRoutine_ = StartRoutine(SpeedUpFor(time));
}

Routine BhvCameraFollow::LookAtFor(float time) {
  isLookAt = true;
  co_await WaitForSeconds{time};
  isLookAt = false;
}

Routine BhvCameraFollow::SpeedUpFor(float time) {
  followLerpSpeedPlus = 5.0f;
  co_await WaitForSeconds{time};
  followLerpSpeedPlus = 1.0f;
}
