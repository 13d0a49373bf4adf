#pragma once
// Value tweens and the tag-level controls.
//
// Every shortcut elsewhere in the engine (UI anchored position, size, colour, alpha, fill
// amount, slider value, canvas-group alpha; material floats and colours) is `To` plus a tag:
//
//   Tween DOFillAmount(Image* image, float to, float duration) {
//     Ref<Image> ref = image;
//     return Tweens::To<float>([ref] { auto* i = ref.get(); return i ? i->fillAmount : 0.0f; },
//                              [ref](float v) { if (auto* i = ref.get()) i->fillAmount = v; },
//                              to, duration)
//         .SetTarget(image);
//   }
//
// The tag is what makes it safe: the tween is killed when the tagged object (or the game object
// of a tagged component) is destroyed, and a tween whose tagged object is gone is killed before
// its getter or setter runs again. Capture a `Ref`, never a raw pointer, in the lambdas.
// The getter is read once, when the tween starts (after its delay), not when it is created.
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTag.h"

namespace engine {

/// The value types `Tweens::To` moves.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

namespace Tweens {

/// Tweens whatever `get`/`set` reach from its current value to `end` over `duration` seconds
/// (default ease OutQuad). Numbers and vectors interpolate linearly per component, ints round,
/// quaternions take the shortest arc; relative ends add (quaternions: start * end).
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, const T& end,
         float duration);

/// Calls `onValue` with a float going from `from` to `to` over `duration` seconds; touches nothing.
Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
/// Calls `fn` once after `delay` seconds (unscaled: real time); kill it to cancel.
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
/// Tweens only the alpha of a colour reached through `get`/`set`; the other channels stay live.
Tween DOFade(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration);
/// A new empty sequence.
Sequence NewSequence();

/// True while a tween carrying a matching tag plays (paused or finished ones do not count).
bool IsTweening(const TweenTag& tag);
/// Kills every tween with a matching tag, first completing it with `complete`; returns how many.
int Kill(const TweenTag& tag, bool complete = false);
/// Jumps every top-level tween with a matching tag to its end; returns how many.
int Complete(const TweenTag& tag);
/// Kills every tween.
void KillAll();
/// Number of top-level tweens and sequences playing.
int TotalPlaying();

}  // namespace Tweens
}  // namespace engine
