/*
 * Turns getter and setter pairs into tweens and forwards tag-level commands to the tween manager.
 * To wraps the callbacks in a ValueDriver, whose Begin reads the getter and fixes both ends, and
 * whose Apply blends between them and calls the setter; Virtual and DOFade are built on To.
 * Creating calls warn and return an empty handle when there is no manager, while the tag commands
 * ask for the installed one and quietly report zero or false.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// How each value type blends, offsets and repeats. The ends are returned as given so that a
// finished tween lands exactly on its end value.
template <class T>
struct Blend {
  static T Lerp(const T& a, const T& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    // The factor is not clamped, so an ease that passes 1 overshoots: 10 to 20 at e = 1.1 gives -1
    // + 22 = 21.
    return a * (1.0f - e) + b * e;
  }
  static T Add(const T& a, const T& offset) { return a + offset; }
  static T Delta(const T& from, const T& to) { return to - from; }
  static T Repeat(const T& start, const T& change, int n) { return start + change * static_cast<float>(n); }
};

template <>
struct Blend<int> {
  // Only the offset from a is rounded: 10 to 20 at e = 0.26 gives 10 + round(2.6) = 13.
  static int Lerp(int a, int b, float e) { return a + Mathf::RoundToInt(static_cast<float>(b - a) * e); }
  static int Add(int a, int offset) { return a + offset; }
  static int Delta(int from, int to) { return to - from; }
  static int Repeat(int start, int change, int n) { return start + change * n; }
};

template <>
struct Blend<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return Quaternion::SlerpUnclamped(a, b, e);
  }
  static Quaternion Add(const Quaternion& a, const Quaternion& offset) { return a * offset; }
  // The order matters: Add applies the offset on the right, so this must be the rotation that
  // takes from to to when multiplied there.
  static Quaternion Delta(const Quaternion& from, const Quaternion& to) { return Quaternion::Inverse(from) * to; }
  static Quaternion Repeat(const Quaternion& start, const Quaternion& change, int n) {
    Quaternion q = start;
    // A rotation is repeated by multiplying n times, so the cost grows with n; normalizing
    // afterwards removes the rounding drift.
    for (int i = 0; i < n; ++i) q = q * change;
    return q.normalized();
  }
};

template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, const T& end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  // Fixes the ends for the run. With a current value of 5 and a given end of 2, a plain tween runs
  // 5 to 2, a relative one 5 to 7, a from tween 2 to 5 and a relative from tween 7 to 5. The given
  // end is overwritten in all but the plain case, and a missing getter counts as a
  // value-initialized T.
  void Begin(bool relative, bool from) override {
    T current = get_ ? get_() : T{};
    if (!from) {
      start_ = current;
      if (relative) end_ = Blend<T>::Add(current, end_);
    } else {
      T origin = relative ? Blend<T>::Add(current, end_) : end_;
      end_ = current;
      start_ = origin;
    }
    // Taken last, because it needs both ends in their final form.
    change_ = Blend<T>::Delta(start_, end_);
  }

  void Apply(float eased, int increments) override {
    if (!set_) return;
    if (increments == 0) {
      set_(Blend<T>::Lerp(start_, end_, eased));
      return;
    }
    // Each increment shifts both ends by one whole change: 0 to 10 with increments = 2 blends from
    // 20 to 30.
    T a = Blend<T>::Repeat(start_, change_, increments);
    set_(Blend<T>::Lerp(a, Blend<T>::Add(a, change_), eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{}, end_{}, change_{};
};

TweenManager* Manager() {
  TweenManager* m = TweenManager::Get();
  if (!m) Log::WarningOnce("tween-no-engine", "tweens need a running engine; this one is ignored");
  return m;
}

}  // namespace

namespace Tweens {

template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, const T& end,
         float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  return m->Create(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), duration);
}

// The template body lives in this source file, so each type that TweenValue admits needs an
// instantiation here; adding one to the concept alone would leave callers with a link error.
template Tween To<float>(std::function<float()>, std::function<void(float)>, const float&, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, const int&, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, const Vector2&, float);
template Tween To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, const Vector3&, float);
template Tween To<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>, const Vector4&, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, const Color&, float);
template Tween To<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>, const Quaternion&, float);

Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  return To<float>([from] { return from; }, std::move(onValue), to, duration).SetEase(Ease::Linear);
}

Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  TweenManager* m = Manager();
  if (!m) return {};
  // There is no driver and no duration: the delay does all the waiting and completion makes the
  // call.
  Tween t = m->Create(nullptr, 0.0f, Ease::Linear);
  t.SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(fn));
  return t;
}

Tween DOFade(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration) {
  auto read = [get] { return get ? get().a : 0.0f; };
  auto write = [get, set](float a) {
    if (!get || !set) return;
    // Reading the colour afresh at each step avoids writing back stale red, green and blue.
    Color c = get();
    c.a = a;
    set(c);
  };
  return To<float>(read, write, endAlpha, duration);
}

Sequence NewSequence() {
  TweenManager* m = Manager();
  return m ? m->CreateSequence() : Sequence();
}

bool IsTweening(const TweenTag& tag) {
  TweenManager* m = TweenManager::Installed();
  return m && m->IsTweening(tag);
}

int Kill(const TweenTag& tag, bool complete) {
  TweenManager* m = TweenManager::Installed();
  return m ? m->Kill(tag, complete) : 0;
}

int Complete(const TweenTag& tag) {
  TweenManager* m = TweenManager::Installed();
  return m ? m->Complete(tag) : 0;
}

void KillAll() {
  if (TweenManager* m = TweenManager::Installed()) m->KillAll();
}

int TotalPlaying() {
  TweenManager* m = TweenManager::Installed();
  return m ? m->TotalPlaying() : 0;
}

}  // namespace Tweens
}  // namespace engine
