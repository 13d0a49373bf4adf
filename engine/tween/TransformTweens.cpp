/*
 * Builds tweens that drive a Transform's position, scale or rotation. Moves, scales and turns go
 * through MoveVector or MoveAxis, which wrap a getter and setter pair for Tweens::To. Punches and
 * shakes go through MakeOffsetTween, where an OffsetDriver adds a curve to the pose it captured
 * when it began. Both paths hold the transform by Ref, so it may disappear while the tween exists,
 * and both tag the tween with the GameObject. A null transform yields an empty Tween.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Dereferences t, so callers check for null first.
Tween Tagged(Tween tween, Transform* t) { return tween.SetTarget(t->gameObject()); }

// Getter/setter pairs through a Ref: a transform that is gone reads as zero and is not written.
using V3Get = Vector3 (Transform::*)() const;
using V3Set = void (Transform::*)(const Vector3&);

// The member pointers choose the property, letting position, scale and Euler angles share one
// body. The lambdas resolve the Ref on each call instead of keeping a raw pointer that could
// dangle.
Tween MoveVector(Transform* t, V3Get get, V3Set set, const Vector3& to, float duration) {
  if (!t) return {};
  Ref<Transform> ref = t;
  return Tagged(Tweens::To<Vector3>(
                    [ref, get] {
                      auto* x = ref.get();
                      return x ? (x->*get)() : Vector3::zero;
                    },
                    [ref, set](Vector3 v) {
                      if (auto* x = ref.get()) (x->*set)(v);
                    },
                    to, duration),
                t);
}

Tween MoveAxis(Transform* t, V3Get get, V3Set set, int axis, float to, float duration) {
  if (!t) return {};
  Ref<Transform> ref = t;
  auto read = [ref, get, axis] {
    auto* x = ref.get();
    return x ? (x->*get)()[axis] : 0.0f;
  };
  // Reads the whole vector again on each write and replaces one component, so tweens on different
  // axes can run together. With the position at (2, 3, 4), writing 2.5 to axis 0 gives (2.5, 3,
  // 4), even if another tween has just set the 3.
  auto write = [ref, get, set, axis](float v) {
    auto* x = ref.get();
    if (!x) return;
    Vector3 p = (x->*get)();
    p[axis] = v;
    (x->*set)(p);
  };
  return Tagged(Tweens::To<float>(read, write, to, duration), t);
}

// Punches and shakes: an offset curve over the progress, added to the pose read at the start.
// The curves are exactly zero at both ends, and a zero offset writes the start pose itself.
enum class Channel { LocalPosition, LocalScale, LocalRotation };

// Writes base plus offset on each step instead of adding to the current value, so errors do not
// build up and the pose can return exactly. In exchange, other changes to the same channel during
// the tween are overwritten.
class OffsetDriver final : public TweenDriver {
 public:
  OffsetDriver(Transform* t, Channel channel, std::function<Vector3(float)> offset)
      : target_(t), channel_(channel), offset_(std::move(offset)) {}

  // The base is the pose at this moment, not at creation, and it is where the motion ends.
  // Starting while another punch has the transform displaced makes that displaced pose the one
  // returned to. All three values are stored, though Apply uses only its channel's.
  void Begin(bool, bool) override {
    Transform* t = target_.get();
    if (!t) return;
    basePosition_ = t->localPosition();
    baseScale_ = t->localScale();
    baseRotation_ = t->localRotation();
  }

  void Apply(float eased, int) override {
    Transform* t = target_.get();
    if (!t) return;
    Vector3 o = offset_(eased);
    // The exact comparison works because the curves return Vector3::zero itself at the ends.
    // Writing the stored base then avoids rounding, above all from the quaternion product.
    const bool rest = o.x == 0.0f && o.y == 0.0f && o.z == 0.0f;
    switch (channel_) {
      case Channel::LocalPosition: t->set_localPosition(rest ? basePosition_ : basePosition_ + o); break;
      case Channel::LocalScale: t->set_localScale(rest ? baseScale_ : baseScale_ + o); break;
      case Channel::LocalRotation:
        // The offset is multiplied on the right, so it turns about the axes of the starting
        // rotation, not the parent's.
        t->set_localRotation(rest ? baseRotation_ : baseRotation_ * Quaternion::Euler(o));
        break;
    }
  }

  // Turns false once the transform is gone; Begin and Apply do their own check as well.
  bool alive() const override { return target_.get() != nullptr; }

 private:
  Ref<Transform> target_;
  Channel channel_;
  std::function<Vector3(float)> offset_;
  Vector3 basePosition_, baseScale_;
  Quaternion baseRotation_;
};

// Linear is passed as the ease because the offset curve already carries the shape of the motion.
Tween MakeOffsetTween(Transform* t, Channel channel, std::function<Vector3(float)> offset, float duration) {
  if (!t) return {};
  TweenManager* m = TweenManager::Get();
  if (!m) return {};
  return Tagged(m->Create(std::make_unique<OffsetDriver>(t, channel, std::move(offset)), duration, Ease::Linear), t);
}

// A decaying swing: full at the start, gone at the end; the swings back past the start are
// scaled by the elasticity.
std::function<Vector3(float)> PunchCurve(const Vector3& punch, int vibrato, float elasticity) {
  // Vibrato counts half waves, so 1 is a single swing out and back; values below 1 are raised to
  // 1.
  const float halfWaves = static_cast<float>(std::max(vibrato, 1));
  const float back = Mathf::Clamp01(elasticity);
  return [=](float p) {
    if (p <= 0.0f || p >= 1.0f) return Vector3::zero;
    // With vibrato 2 and elasticity 0.5, p = 0.25 gives 1 * 0.75 = 0.75 of the punch, and p = 0.75
    // gives -1 * 0.5 * 0.25 = -0.125. Elasticity 0 removes the swing to the far side entirely.
    float swing = std::sin(Mathf::PI * halfWaves * p);
    if (swing < 0.0f) swing *= back;
    return punch * (swing * (1.0f - p));
  };
}

// Shake points drawn once, when the tween is made, so a seeded run repeats; the offset runs
// through them in straight lines from rest back to rest.
std::function<Vector3(float)> ShakeCurve(const Vector3& strength, float duration, int vibrato, float randomness,
                                         bool fadeOut) {
  // Vibrato is a rate per second here, unlike in PunchCurve: 10 over 0.5 seconds makes 5 segments.
  // The minimum of 2 leaves at least one point between the two resting ends.
  const int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  const float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
  // One more point than segments, all zero at first. The loop fills only the inner ones, so the
  // first and last stay at rest.
  std::vector<Vector3> points(static_cast<size_t>(segments) + 1, Vector3::zero);
  Vector3 dir = Random::onUnitSphere();
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      Vector3 axis = Vector3::Cross(dir, Random::onUnitSphere());
      // Each point heads back across the centre, turned by up to spread degrees about an axis
      // perpendicular to the last direction. Randomness 0 therefore shakes to and fro along one
      // line, and 180 allows any turn within that plane.
      dir = Quaternion::AngleAxis(Random::Range(-spread, spread), axis) * (-dir);
    }
    // With 5 segments the fading amplitudes are 0.8, 0.6, 0.4 and 0.2. Without fading, the last
    // segment alone brings the offset from full strength to rest.
    float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
    points[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * amplitude;
  }
  return [points = std::move(points), segments](float p) {
    if (p <= 0.0f || p >= 1.0f) return Vector3::zero;
    float x = p * static_cast<float>(segments);
    // At p = 0.5 with 5 segments, x is 2.5: halfway between points 2 and 3. The min covers a p
    // just under 1 whose product rounds up to segments, which would make i + 1 run past the end.
    int i = std::min(static_cast<int>(x), segments - 1);
    return Vector3::LerpUnclamped(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1],
                                  x - static_cast<float>(i));
  };
}

}  // namespace

Tween DOMove(Transform* t, const Vector3& to, float duration) {
  return MoveVector(t, &Transform::position, &Transform::set_position, to, duration);
}
Tween DOLocalMove(Transform* t, const Vector3& to, float duration) {
  return MoveVector(t, &Transform::localPosition, &Transform::set_localPosition, to, duration);
}
// Works on the world position, so under a rotated parent several local components may change
// although one world axis moves.
Tween DOMoveX(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::position, &Transform::set_position, 0, to, duration);
}
Tween DOMoveY(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::position, &Transform::set_position, 1, to, duration);
}
Tween DOMoveZ(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::position, &Transform::set_position, 2, to, duration);
}
Tween DOLocalMoveX(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localPosition, &Transform::set_localPosition, 0, to, duration);
}
Tween DOLocalMoveY(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localPosition, &Transform::set_localPosition, 1, to, duration);
}
Tween DOLocalMoveZ(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localPosition, &Transform::set_localPosition, 2, to, duration);
}

Tween DOScale(Transform* t, const Vector3& to, float duration) {
  return MoveVector(t, &Transform::localScale, &Transform::set_localScale, to, duration);
}
// Sets all three axes to the same target, so a non-uniform scale ends up uniform.
Tween DOScale(Transform* t, float to, float duration) { return DOScale(t, Vector3(to, to, to), duration); }
Tween DOScaleX(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localScale, &Transform::set_localScale, 0, to, duration);
}
Tween DOScaleY(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localScale, &Transform::set_localScale, 1, to, duration);
}
Tween DOScaleZ(Transform* t, float to, float duration) {
  return MoveAxis(t, &Transform::localScale, &Transform::set_localScale, 2, to, duration);
}

// Interpolates the three angles as plain numbers, not along the shortest turn: a start read as 350
// with a target of 10 runs down through 180. DOLocalRotateQuaternion interpolates a rotation
// instead.
Tween DORotate(Transform* t, const Vector3& eulerTo, float duration) {
  return MoveVector(t, &Transform::eulerAngles, &Transform::set_eulerAngles, eulerTo, duration);
}
Tween DOLocalRotate(Transform* t, const Vector3& eulerTo, float duration) {
  return MoveVector(t, &Transform::localEulerAngles, &Transform::set_localEulerAngles, eulerTo, duration);
}

Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
  if (!t) return {};
  Ref<Transform> ref = t;
  return Tagged(Tweens::To<Quaternion>([ref] { return ref.get() ? ref.get()->localRotation() : Quaternion::identity; },
                                       [ref](Quaternion q) {
                                         if (auto* x = ref.get()) x->set_localRotation(q);
                                       },
                                       to, duration),
                t);
}

// No null check is needed here, unlike in the shakes: building a punch curve has no side effects,
// and MakeOffsetTween rejects a null transform.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return MakeOffsetTween(t, Channel::LocalPosition, PunchCurve(punch, vibrato, elasticity), duration);
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return MakeOffsetTween(t, Channel::LocalScale, PunchCurve(punch, vibrato, elasticity), duration);
}
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return MakeOffsetTween(t, Channel::LocalRotation, PunchCurve(punch, vibrato, elasticity), duration);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
  // Checked before ShakeCurve runs, because building the curve draws random numbers; a call on a
  // null transform leaves the seeded sequence unchanged.
  if (!t) return {};
  return MakeOffsetTween(t, Channel::LocalPosition, ShakeCurve(strength, duration, vibrato, randomness, fadeOut),
                         duration);
}
// Equal strength on each axis keeps the random directions undistorted; the vector overload can
// flatten the shake, for example with 0 for z.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return {};
  return MakeOffsetTween(t, Channel::LocalScale, ShakeCurve(strength, duration, vibrato, randomness, fadeOut),
                         duration);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
// The strength is in Euler angles here, since the driver passes the offset to Quaternion::Euler.
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
  if (!t) return {};
  return MakeOffsetTween(t, Channel::LocalRotation, ShakeCurve(strength, duration, vibrato, randomness, fadeOut),
                         duration);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

}  // namespace engine
