/*
 * Runs the skin shop window: a recycling list of grid lines inside a panel that slides in and out.
 * Awake must run first, since it records the panel's resting place and connects the list to
 * CellShopOneLine. Init then sizes the list from the saved reward level, returns it to the top and
 * slides the panel in. While enabled, the window listens for skin picks and refreshes the lines in
 * view; the close button runs the callback and slides the panel out.
 */
#include "game/ui/skins/UISkinShop.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/screens/ScreenServices.h"
#include "game/ui/skins/CellShopOneLine.h"
#include "game/ui/skins/ModelPreviewManager.h"

using namespace engine;
using namespace QorEvents;

ENGINE_COMPONENT(UISkinShop);

// Rounds up to whole lines: 6 owned skins and a next one make 7 cells, and (7 + 2) / 3 = 3 lines.
// At least one cell is counted, so the result is never zero.
int UISkinShop::LineCount(int skinRewardLevel) {
  const int owned = std::max(skinRewardLevel, 0);
  const bool hasNext = owned < static_cast<int>(ConfigManager::SkinIdList.size());
  const int cells = std::max(owned + (hasNext ? 1 : 0), 1);
  return (cells + CellShopOneLine::kCellsPerLine - 1) / CellShopOneLine::kCellsPerLine;
}

namespace {
// A UI panel's place is its anchored position (layout rewrites its local x and y every frame).
Vector3 PlaceOf(Transform* root) {
  if (auto* rt = root->GetComponent<RectTransform>())
    return Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, root->localPosition().z);
  return root->localPosition();
}

void SetPlace(Transform* root, const Vector3& at) {
  if (auto* rt = root->GetComponent<RectTransform>()) {
    rt->anchoredPosition = Vector2(at.x, at.y);
    return;
  }
  root->set_localPosition(at);
}

// A slide on a RectTransform has that component as its target, so it is killed there as well as on
// the game object. An unfinished slide would otherwise fight the new one over the panel's
// position.
void StopSlide(Transform* root) {
  Tweens::Kill(root->gameObject());
  if (auto* rt = root->GetComponent<RectTransform>()) Tweens::Kill(rt);
}

Tween SlideTo(Transform* root, const Vector3& to) {
  if (auto* rt = root->GetComponent<RectTransform>())
    return UiTweens::DOAnchorPos(rt, Vector2(to.x, to.y), UISkinShop::kSlideSeconds);
  return DOLocalMove(root, to, UISkinShop::kSlideSeconds);
}
}  // namespace

void UISkinShop::Awake() {
  // Taken before any slide moves the panel. Both slides work from this value, not from the current
  // position, so an interrupted slide cannot shift the resting place.
  if (Transform* root = mRoot.get()) originRootPos = PlaceOf(root);
  if (RecyclingList* list = scrollRect.get())
    list->bind = [](int index, RectTransform* item) {
      if (auto* line = item ? item->GetComponent<CellShopOneLine>() : nullptr) line->ScrollCellIndex(index);
    };
  // Only the window's own buttons: the cells answer their taps themselves.
  Ref<UISkinShop> self(this);
  for (const char* name : {"close", "skip"}) {
    Transform* found = nullptr;
    for (Button* b : gameObject()->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == name) found = b->transform();
    if (!found) continue;
    found->GetComponent<Button>()->onClick.AddListener([self, type = std::string(name)] {
      if (UISkinShop* w = self.get()) w->OnButtonDown(type);
    });
  }
}

void UISkinShop::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnSelectPlayerSkin, this, &UISkinShop::OnSelectPlayerSkin);
}

void UISkinShop::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnSelectPlayerSkin, this, &UISkinShop::OnSelectPlayerSkin);
}

void UISkinShop::Init(std::function<void()> callback_) {
  callback = std::move(callback_);
  if (ModelPreviewManager* preview = ModelPreviewManager::Instance()) preview->UpdateNextUnlockModel();
  if (RecyclingList* list = scrollRect.get()) {
    list->SetCount(LineCount(GameSave::Data().skinRewardLevel));
    // From the top, whatever the player scrolled to last time.
    if (ScrollRect* scroll = list->scrollRect.get() ? list->scrollRect.get() : list->GetComponent<ScrollRect>()) {
      scroll->StopMovement();
      scroll->set_verticalNormalizedPosition(1.0f);
    }
    // Last, so that the lines are filled for the top position and from the current save, even when
    // the count did not change.
    list->Refresh();
  }
  PopAnimateEnter();
}

void UISkinShop::PopAnimateEnter() {
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, true);
  Transform* root = mRoot.get();
  if (!root) return;
  StopSlide(root);
  SetPlace(root, originRootPos - Vector3(0.0f, kSlideDistance, 0.0f));
  SlideTo(root, originRootPos).SetEase(Ease::OutQuad);
}

void UISkinShop::PopAnimateExit(bool hideUI) {
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, false);
  Ref<GameObject> window(gameObject());
  // Holds a Ref to the window instead of this, because the window may be gone when the slide ends.
  // With hideUI false, both the window and the preview camera stay on.
  auto done = [window, hideUI] {
    if (GameObject* w = window.get(); w && hideUI) w->SetActive(false);
    // Nothing shows the preview once the shop is gone; a match would pay for its camera each frame.
    if (ModelPreviewManager* preview = ModelPreviewManager::Instance(); preview && hideUI) preview->Hide();
  };
  Transform* root = mRoot.get();
  if (!root) {
    done();
    return;
  }
  StopSlide(root);
  SlideTo(root, originRootPos - Vector3(0.0f, kSlideDistance, 0.0f)).SetEase(Ease::InQuad).OnComplete(done);
}

void UISkinShop::OnButtonDown(const std::string& type) {
  PlayButtonSound("btn_click");
  if (type == "close") {
    // The callback is emptied before it is called, so a second tap during the slide finds none,
    // and a callback that opens the shop again can store a new one without losing it. It runs as
    // the slide starts, not after it.
    if (auto once = std::exchange(callback, nullptr)) once();
    PopAnimateExit(true);
  }
  // "skip" does nothing beyond its click.
}

void UISkinShop::OnSelectPlayerSkin(int) {
  // The picked index is not needed: a pick affects two cells, the one losing the mark and the one
  // gaining it, so the whole view is refreshed.
  if (RecyclingList* list = scrollRect.get()) list->Refresh();
}
