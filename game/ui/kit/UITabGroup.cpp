/*
 * Turns button clicks into one selected child index and reports it through two events, first the
 * state of each child, then the change.
 */
#include "game/ui/kit/UITabGroup.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

using namespace engine;

ENGINE_COMPONENT(UITabGroup);

void UITabGroup::Start() {
  Ref<UITabGroup> self(this);
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* tab = transform()->GetChild(i)->gameObject()->GetComponent<Button>())
      tab->onClick.AddListener([self, i] {
        if (UITabGroup* group = self.get()) group->OnTabClicked(i);
      });
  // A stored index past the last child becomes none before the states go out.
  if (selectedIndex >= transform()->childCount()) selectedIndex = -1;
  TellStates();
}

void UITabGroup::OnTabClicked(int index) {
  if (index == selectedIndex) {
    if (allowSwitchOff) Select(-1);
    return;
  }
  Select(index);
}

void UITabGroup::Select(int index) {
  if (index < 0 || index >= transform()->childCount()) index = -1;
  if (index == selectedIndex) return;
  // Updated before either event, so listeners that read selectedIndex see the new tab.
  selectedIndex = index;
  TellStates();
  onTabChanged.Invoke(selectedIndex);
}

void UITabGroup::TellStates() {
  // A copy: a listener may reorder or remove children while it hears its state.
  const std::vector<Transform*> children = transform()->children();
  for (size_t i = 0; i < children.size(); ++i)
    onTabState.Invoke(children[i]->gameObject(), static_cast<int>(i) == selectedIndex);
}
