/*
 * Shows a health bar for each damaged object, driven by the OnUpdateBuildingHPBar event. A hit
 * looks up the object's bar by instance id or takes one from the pool, ties it to the object's
 * place, rewinds its fade and sets the new progress. When the fade ends, its callback drops the
 * map entry and returns the bar to the pool.
 */
#include "game/ui/hud/UIBuildingsHP.h"

#include "engine/core/Core.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/UIAmountLerpBar.h"
#include "game/ui/kit/UIGroupFade.h"
#include "game/ui/kit/UIWorldPositionBind.h"
#include "game/world/IDamageable.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(UIBuildingsHP);

void UIBuildingsHP::Awake() {
  cacheBarDic.clear();
  if (!easyPool) easyPool = GetComponent<BhvEasyPool>();
  if (BhvEasyPool* pool = easyPool.get(); pool && !pool->cloneObject && barTemplate) pool->Init(barTemplate.get(), 1);
}

void UIBuildingsHP::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnUpdateBuildingHPBar, this, &UIBuildingsHP::OnUpdateBuildingHPBar);
}

void UIBuildingsHP::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnUpdateBuildingHPBar, this, &UIBuildingsHP::OnUpdateBuildingHPBar);
}

GameObject* UIBuildingsHP::NewBar(int key) {
  BhvEasyPool* pool = easyPool.get();
  GameObject* bar = pool ? pool->Get() : nullptr;
  if (!bar) return nullptr;
  if (bar->transform()->parent() != transform()) bar->transform()->SetParent(transform(), false);
  if (auto* hp = bar->GetComponent<UIAmountLerpBar>()) hp->ForceSetProgress(1.0f);
  if (auto* fade = bar->GetComponent<UIGroupFade>()) {
    fade->Restart();
    // A bar from the pool may have served before and still carry its old listener; without this,
    // each reuse would add another RemoveBar call.
    fade->onFadeOut.RemoveAllListeners();
    // The callback holds Refs and checks the layer again, because the fade can end after this
    // component is gone.
    Ref<UIBuildingsHP> self(this);
    Ref<GameObject> ref(bar);
    fade->onFadeOut.AddListener([self, ref] {
      if (auto* layer = self.get()) layer->RemoveBar(ref.get());
    });
  }
  // Also replaces an entry whose bar has been destroyed, so a key never has two bars.
  cacheBarDic[key] = bar;
  return bar;
}

void UIBuildingsHP::OnUpdateBuildingHPBar(IDamageable* obj, float progress) {
  if (!obj) return;
  const int key = obj->GetInstanceID();
  auto it = cacheBarDic.find(key);
  GameObject* bar = it != cacheBarDic.end() ? it->second.get() : nullptr;
  if (!bar) bar = NewBar(key);
  if (!bar) return;
  if (auto* bind = bar->GetComponent<UIWorldPositionBind>()) {
    if (obj->IsMovable())
      bind->BindTransform(obj->GetTransform());
    else
      bind->BindWorldPosition(obj->GetClosetHPBarPoint());
  }
  if (auto* fade = bar->GetComponent<UIGroupFade>()) {
    // A hit that finishes the object skips the hold: the bar fades at once.
    fade->_fadeWait = progress > 0.0f ? 0.0f : fade->fadeWait;
    fade->_fadeOut = 0.0f;
    fade->StartFade();
  }
  if (auto* hp = bar->GetComponent<UIAmountLerpBar>()) hp->progress = progress;
}

void UIBuildingsHP::RemoveBar(GameObject* bar) {
  // The fade callback knows the bar but not its key, hence the search by value. Only a bar still
  // in the map goes back to the pool, so a repeated call cannot return it twice.
  for (auto it = cacheBarDic.begin(); it != cacheBarDic.end(); ++it)
    if (it->second.get() == bar) {
      cacheBarDic.erase(it);
      if (BhvEasyPool* pool = easyPool.get()) pool->Put(bar);
      return;
    }
}
