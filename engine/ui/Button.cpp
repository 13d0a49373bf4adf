/*
 * Animates a button's scale while it is held and turns clicks into onClick. The base class handles
 * each pointer event first, and its pressed flag decides whether a scale tween follows.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_COMPONENT(Button);

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::ScaleTo(float factor, float duration) {
  // The rest scale is captured once, because a later press can arrive in mid-tween, and taking
  // that scale as the rest would make the button drift.
  if (!scaled_) restScale_ = transform()->localScale(), scaled_ = true;
  const Vector3 end = restScale_ * factor;
  if (!TweenManager::Installed()) {
    transform()->set_localScale(end);
    return;
  }
  Tweens::Kill(this);
  Ref<Transform> t = transform();
  Tweens::To<Vector3>([t] { return t ? t->localScale() : Vector3::one; },
                      [t](Vector3 s) {
                        if (auto* tr = t.get()) tr->set_localScale(s);
                      },
                      end, duration)
      .SetEase(factor < 1.0f ? Ease::OutQuad : Ease::OutBack)
      .SetUpdate(true)
      .SetTarget(this);
}

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (pressed_) ScaleTo(pressScale, pressDuration);
}

void Button::OnPointerUp(PointerEventData& e) {
  // Read before the base call, which may clear it.
  const bool was = pressed_;
  Selectable::OnPointerUp(e);
  if (was) ScaleTo(1.0f, pressDuration * 1.5f);
}

void Button::OnDisable() {
  Selectable::OnDisable();
  if (scaled_) {
    // The tween goes first so that it cannot write over the restored scale.
    if (TweenManager::Installed()) Tweens::Kill(this);
    transform()->set_localScale(restScale_);
    scaled_ = false;
  }
}

}  // namespace engine
