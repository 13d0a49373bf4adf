/*
 * Folds the enabled groups from an object up through its ancestors into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);
ENGINE_COMPONENT(RectMask2D);

CanvasGroup::Effect CanvasGroup::Combined(const GameObject* go) {
  Effect e;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    e.alpha *= g->alpha;
    e.interactable = e.interactable && g->interactable;
    e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    // Stops only after this group is counted: its alpha of 0.5 under a parent's 0.2 gives 0.5, not
    // 0.1.
    if (g->ignoreParentGroups) break;
  }
  return e;
}

}  // namespace engine
