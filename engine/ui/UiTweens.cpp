/*
 * Builds tweens that drive one property of a UI component through a getter and setter pair. Each
 * function wraps the raw pointer in a Ref and captures it by value in both lambdas, so the tween
 * holds no bare pointer to a component that may die before it ends. Once the Ref is empty, the
 * getter answers a fixed fallback and the setter does nothing. SetTarget then ties the tween to
 * the same component.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::UiTweens {

Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration) {
  Ref<RectTransform> r = rt;
  return Tweens::To<Vector2>([r] { return r ? r->anchoredPosition : Vector2::zero; },
                             [r](Vector2 v) {
                               // Tested on every step, because the rect can be destroyed between
                               // two of them.
                               if (auto* p = r.get()) p->anchoredPosition = v;
                             },
                             to, duration)
      .SetTarget(rt);
}

Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration) {
  Ref<RectTransform> r = rt;
  return Tweens::To<Vector2>([r] { return r ? r->sizeDelta : Vector2::zero; },
                             [r](Vector2 v) {
                               if (auto* p = r.get()) p->sizeDelta = v;
                             },
                             to, duration)
      .SetTarget(rt);
}

Tween DOColor(Graphic* g, Color to, float duration) {
  Ref<Graphic> r = g;
  return Tweens::To<Color>([r] { return r ? r->color : Color::white; },
                           [r](Color c) {
                             if (auto* p = r.get()) p->color = c;
                           },
                           to, duration)
      .SetTarget(g);
}

Tween DOFade(Graphic* g, float to, float duration) {
  Ref<Graphic> r = g;
  // Whole colours pass through both lambdas, since alpha is stored inside the graphic's colour;
  // `to` is a single float.
  return Tweens::DOFade([r] { return r ? r->color : Color::white; },
                        [r](Color c) {
                          if (auto* p = r.get()) p->color = c;
                        },
                        to, duration)
      .SetTarget(g);
}

Tween DOFillAmount(Image* image, float to, float duration) {
  Ref<Image> r = image;
  // `to` goes through as given: no range is enforced here.
  return Tweens::To<float>([r] { return r ? r->fillAmount : 0.0f; },
                           [r](float v) {
                             if (auto* p = r.get()) p->fillAmount = v;
                           },
                           to, duration)
      .SetTarget(image);
}

Tween DOValue(Slider* slider, float to, float duration) {
  Ref<Slider> r = slider;
  return Tweens::To<float>([r] { return r ? r->value() : 0.0f; },
                           [r](float v) {
                             // Writes through the slider's setter, not a field, so its change
                             // handling runs on each step.
                             if (auto* p = r.get()) p->set_value(v);
                           },
                           to, duration)
      .SetTarget(slider);
}

// Overload picked by pointer type, so a bare nullptr argument would be ambiguous. Alpha is a plain
// float here, so no colour is involved.
Tween DOFade(CanvasGroup* group, float to, float duration) {
  Ref<CanvasGroup> r = group;
  return Tweens::To<float>([r] { return r ? r->alpha : 0.0f; },
                           [r](float v) {
                             if (auto* p = r.get()) p->alpha = v;
                           },
                           to, duration)
      .SetTarget(group);
}

}  // namespace engine::UiTweens
