/*
 * Each helper looks for a RectTransform on every call and otherwise uses the Transform. A null
 * transform reads as zero, ignores writes and gives an empty tween.
 */
#include "game/ui/kit/UILocalPosition.h"

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

Vector3 GetUiLocalPosition(const Transform* t) {
  if (!t) return Vector3::zero;
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
    return Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, t->localPosition().z);
  return t->localPosition();
}

// With a RectTransform p.z is dropped, so the object's depth stays as it was. DOUiLocalMove drops
// it too.
void SetUiLocalPosition(Transform* t, const Vector3& p) {
  if (!t) return;
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
    rt->anchoredPosition = Vector2(p.x, p.y);
    return;
  }
  t->set_localPosition(p);
}

Tween DOUiLocalMove(Transform* t, const Vector3& to, float duration) {
  if (!t) return Tween();
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
    return UiTweens::DOAnchorPos(rt, Vector2(to.x, to.y), duration);
  return DOLocalMove(t, to, duration);
}
