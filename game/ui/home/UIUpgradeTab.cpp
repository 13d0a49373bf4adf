/*
 * Turns the tab group's events into what the player sees and hears: a tab's state event resizes it
 * and switches its look, a change of tab plays a sound. Starting a resize raises isUpdateLayout,
 * which makes Update rebuild the layout each frame so that the neighbours follow; the tween's
 * completion lowers it.
 */
#include "game/ui/home/UIUpgradeTab.h"

#include "engine/core/Core.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/home/UIUpgradeButton.h"
#include "game/ui/kit/UITabGroup.h"
#include "game/ui/kit/UITwoStateSwitch.h"
#include "game/ui/screens/ScreenServices.h"

using namespace engine;

ENGINE_COMPONENT(UIUpgradeTab);

namespace {
constexpr float kResize = 0.3f;
}

void UIUpgradeTab::Awake() {
  if (!layout) layout = GetComponent<LayoutGroup>();
  auto* group = GetComponent<UITabGroup>();
  if (!group) return;
  Ref<UIUpgradeTab> self(this);
  group->onTabState.AddListener([self](GameObject* obj, bool isSelected) {
    if (UIUpgradeTab* strip = self.get()) strip->UpdateTabState(obj, isSelected);
  });
  group->onTabChanged.AddListener([self](int index) {
    if (UIUpgradeTab* strip = self.get()) strip->OnButtonDown(index);
  });
}

void UIUpgradeTab::OnButtonDown(int) { PlayButtonSound("swap"); }

void UIUpgradeTab::UpdateTabState(GameObject* obj, bool isSelected) {
  if (!obj) return;
  if (isSelected)
    if (auto* button = obj->GetComponent<UIUpgradeButton>()) button->Refresh(false);
  if (auto* rt = obj->GetComponent<RectTransform>()) {
    isUpdateLayout = true;
    // One tween is kept per tab, so a tab reversed in mid-resize stops its own tween and leaves
    // the others running. The map adds an empty entry for a tab it has not met.
    Tween& running = sizeTweens_[obj->GetInstanceID()];
    running.Kill();
    Ref<UIUpgradeTab> self(this);
    running = UiTweens::DOSizeDelta(rt, isSelected ? maxSize : originSize, kResize).OnComplete([self] {
      if (UIUpgradeTab* strip = self.get()) strip->isUpdateLayout = false;
    });
  }
  if (auto* look = obj->GetComponent<UITwoStateSwitch>()) look->set_index(isSelected ? 1 : 0);
}

// With no resize under way the costly rebuild is skipped.
void UIUpgradeTab::Update() {
  if (!isUpdateLayout) return;
  if (LayoutGroup* group = layout.get())
    if (auto* rt = group->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}
