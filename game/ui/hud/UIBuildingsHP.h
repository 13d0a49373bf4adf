#pragma once
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/world/BhvEasyPool.h"

class IDamageable;

/// Health bars over the buildings and cars the player's crowd is breaking: one pooled bar per
/// object, following it on screen and fading away a while after the last hit.
class UIBuildingsHP : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> barTemplate;  // carries UIAmountLerpBar, UIGroupFade, UIWorldPositionBind
  engine::Ref<BhvEasyPool> easyPool;
  std::map<int, engine::Ref<engine::GameObject>> cacheBarDic;  // damaged object's instance id -> bar

  void OnUpdateBuildingHPBar(IDamageable* damageableObj, float progress);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("barTemplate", barTemplate);
    v("easyPool", easyPool);
  }

 private:
  engine::GameObject* NewBar(int key);
  void RemoveBar(engine::GameObject* bar);
};
