#pragma once
// Tweens of UI values, each tagged with the component it moves (destroying it stops them).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

namespace UiTweens {
/// Moves a rect's anchoredPosition to `to`.
Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration);
/// Resizes a rect's sizeDelta to `to`.
Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration);
/// Tweens a graphic's colour.
Tween DOColor(Graphic* g, Color to, float duration);
/// Tweens only a graphic's alpha.
Tween DOFade(Graphic* g, float to, float duration);
/// Tweens an image's fillAmount.
Tween DOFillAmount(Image* image, float to, float duration);
/// Tweens a slider's value (listeners hear each step).
Tween DOValue(Slider* slider, float to, float duration);
/// Tweens a canvas group's alpha.
Tween DOFade(CanvasGroup* group, float to, float duration);
}  // namespace UiTweens

}  // namespace engine
