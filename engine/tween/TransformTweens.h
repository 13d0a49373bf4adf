#pragma once
// Tweens on a Transform. Each is tagged with the transform's game object, so destroying the
// object (or Tweens::Kill(gameObject)) stops them; they hold the transform through a Ref and
// never touch it once it is gone. A null transform gives an inactive handle.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// Moves the world position to `to`.
Tween DOMove(Transform* t, const Vector3& to, float duration);
/// Moves the local position to `to`.
Tween DOLocalMove(Transform* t, const Vector3& to, float duration);
/// Moves one world axis; the other two stay free for other tweens or code.
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
/// Moves one local axis.
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

/// Scales the local scale to `to` (a float scales all three axes alike).
Tween DOScale(Transform* t, const Vector3& to, float duration);
Tween DOScale(Transform* t, float to, float duration);
/// Scales one local axis.
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

/// Turns the world Euler angles component by component from their current reading (each in
/// [0, 360)) to `eulerTo`, so 0 -> 360 about y spins one full turn.
Tween DORotate(Transform* t, const Vector3& eulerTo, float duration);
/// Same on the local Euler angles.
Tween DOLocalRotate(Transform* t, const Vector3& eulerTo, float duration);
/// Turns the local rotation to `to` along the shortest arc (no Euler wrap-around).
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);

/// Knocks the local position by `punch` and springs back, swinging `vibrato` half-waves;
/// `elasticity` (0..1) is how far the swings go past the start. Ends exactly at the start.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
/// Same on the local scale.
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
/// Same on the local rotation; `punch` is in Euler degrees.
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

/// Shakes the local position up to `strength` per axis, `vibrato` shakes per second, each new
/// direction up to `randomness` degrees off the reverse of the last; `fadeOut` calms it towards
/// the end. Directions come from engine::Random (seedable). Ends exactly at the start.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
/// Same on the local scale.
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
/// Same on the local rotation; `strength` is in Euler degrees.
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);

}  // namespace engine
