/*
 * Projects a world point, plus its offset, into the parent's local space and writes the result as
 * the anchored position. Both bind calls update at once, without waiting for the next LateUpdate.
 */
#include "game/ui/kit/UIWorldPositionBind.h"

#include "engine/core/Core.h"
#include "game/ui/kit/MatchCameraProjection.h"

using namespace engine;

ENGINE_COMPONENT(UIWorldPositionBind);

void UIWorldPositionBind::Awake() {
  if (!rect) rect = GetComponent<RectTransform>();
  if (!canvas) canvas = Canvas::RootOf(gameObject());
}

void UIWorldPositionBind::BindWorldPosition(const Vector3& pos) {
  bindTransform = nullptr;
  _bindWorldPosition = pos;
  UpdatePosition();
}

void UIWorldPositionBind::BindTransform(Transform* t) {
  bindTransform = t;
  UpdatePosition();
}

void UIWorldPositionBind::UpdatePosition() {
  // While the target is gone or inactive, the last stored position stays in use.
  if (Transform* t = bindTransform.get(); t && t->gameObject()->activeInHierarchy()) _bindWorldPosition = t->position();
  RectTransform* r = rect.get();
  RectTransform* parent = r ? r->parentRect() : nullptr;
  Vector2 local;
  if (!parent || !MatchCameraToLocal(_bindWorldPosition + offsetWorld, parent, local)) return;
  r->anchoredPosition = local;
}
