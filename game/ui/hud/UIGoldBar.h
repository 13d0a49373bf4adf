#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/kit/UIRollNumber.h"

/// The player's coins, gliding to every new amount.
class UIGoldBar : public engine::Behaviour {
 public:
  engine::Ref<UIRollNumber> rollNumber;  // found among the children
  int oldValue = 0;

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("rollNumber", rollNumber);
  }
};
