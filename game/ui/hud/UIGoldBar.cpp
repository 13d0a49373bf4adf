/*
 * Polls the saved gold every frame and gives the roll number a new target only when the amount has
 * changed.
 */
#include "game/ui/hud/UIGoldBar.h"

#include "engine/core/Core.h"
#include "game/flow/GameSave.h"

using namespace engine;

ENGINE_COMPONENT(UIGoldBar);

void UIGoldBar::Awake() {
  if (!rollNumber) rollNumber = gameObject()->GetComponentInChildren<UIRollNumber>(true);
  if (UIRollNumber* roll = rollNumber.get()) roll->set_targetValue(0.0f);
}

void UIGoldBar::Update() {
  const int gold = GameSave::Data().gold;
  // oldValue and the roll target both start at 0, so zero gold needs no write.
  if (gold == oldValue) return;
  oldValue = gold;
  if (UIRollNumber* roll = rollNumber.get()) roll->set_targetValue(static_cast<float>(gold));
}
