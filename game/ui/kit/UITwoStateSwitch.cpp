/*
 * Maps index 0 or 1 to an object and switches the pair's active flags, calling SetActive just
 * where a flag has to change.
 */
#include "game/ui/kit/UITwoStateSwitch.h"

#include <algorithm>

#include "engine/core/Core.h"

using namespace engine;

ENGINE_COMPONENT(UITwoStateSwitch);

GameObject* UITwoStateSwitch::State(int i) const {
  if (i < 0 || i > 1) return nullptr;
  // A filled list wins outright: with one entry, state 1 is null even when a second child exists.
  if (!states.empty()) return static_cast<size_t>(i) < states.size() ? states[static_cast<size_t>(i)].get() : nullptr;
  Transform* t = transform();
  return i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

void UITwoStateSwitch::set_index(int i) {
  index_ = std::clamp(i, 0, 1);
  GameObject* shown = State(index_);
  GameObject* hidden = State(1 - index_);
  // Hide first: when both states name the same object it must end up shown.
  if (hidden && hidden->activeSelf()) hidden->SetActive(false);
  if (shown && !shown->activeSelf()) shown->SetActive(true);
}
