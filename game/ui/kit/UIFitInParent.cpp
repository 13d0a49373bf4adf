/*
 * Recomputes the scale on start and on every late update, so a parent that changes size is
 * followed.
 */
#include "game/ui/kit/UIFitInParent.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

ENGINE_COMPONENT(UIFitInParent);

float UIFitInParent::FitScale(float width, float height, float parentWidth, float parentHeight, float margin) {
  if (width <= 0.0f || height <= 0.0f) return 1.0f;
  // A 1000 by 2000 panel in a 1048 by 1048 parent with margin 24 gives 1.0 and 0.5, so it takes
  // 0.5.
  const float sx = (parentWidth - 2.0f * margin) / width, sy = (parentHeight - 2.0f * margin) / height;
  // The lower bound keeps the scale positive when the margins use up the parent.
  return std::clamp(std::min(sx, sy), 0.01f, 1.0f);
}

void UIFitInParent::Fit() {
  auto* rt = GetComponent<RectTransform>();
  RectTransform* parent = rt ? rt->parentRect() : nullptr;
  if (!parent) return;
  const Rect own = rt->rect(), room = parent->rect();
  const float s = FitScale(own.width, own.height, room.width, room.height, margin);
  if (transform()->localScale().x != s) transform()->set_localScale(Vector3(s, s, 1.0f));
}
