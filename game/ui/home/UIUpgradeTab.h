#pragma once
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutGroup.h"

/// The home screen's strip of upgrade buttons: a tab group whose selected tab grows to show its
/// value and its buy or video button while the others shrink back.
class UIUpgradeTab : public engine::Behaviour {
 public:
  engine::Vector2 originSize;               // an unselected tab
  engine::Vector2 maxSize{600.0f, 600.0f};  // the selected tab
  engine::Ref<engine::LayoutGroup> layout;  // the strip's own when unset
  bool isUpdateLayout = false;              // a size tween runs

  /// The tab group's hook after a switch to `index` (-1: every tab closed).
  void OnButtonDown(int index);
  /// One tab's look: refreshed and grown when selected, shrunk otherwise.
  void UpdateTabState(engine::GameObject* obj, bool isSelected);

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("originSize", originSize);
    v("maxSize", maxSize);
    v("layout", layout);
  }

 private:
  std::map<int, engine::Tween> sizeTweens_;  // by the tab's instance id
};
