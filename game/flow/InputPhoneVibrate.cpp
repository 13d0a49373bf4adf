#include "game/flow/InputPhoneVibrate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/Input.h"

void InputPhoneVibrate::Update() {
  const float a = engine::Input::acceleration.x;
  currentDistance = a - old_x;
  old_x = new_x = a;
  // Only a jump toward +x counts, so shaking back does not fire twice.
  if (currentDistance <= distance) return;
  for (const Action& action : OnPhoneVibrate)
    if (auto* go = action.target.get()) go->SendMessage(action.message);
}

ENGINE_COMPONENT(InputPhoneVibrate);
