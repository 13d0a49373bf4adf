/*
 * Finds a window's buttons, inactive ones included, to attach click listeners or set their
 * interactable flag.
 */
#include "game/ui/kit/WindowButtons.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

using namespace engine;

void WireWindowButtons(GameObject* window, std::function<void(const std::string&)> onButton) {
  if (!window) return;
  for (Button* b : window->GetComponentsInChildren<Button>(true)) {
    // The name is read at the click, so renaming the object later changes what `onButton`
    // receives.
    Ref<GameObject> go(b->gameObject());
    b->onClick.AddListener([go, onButton] {
      if (GameObject* o = go.get()) onButton(o->name());
    });
  }
}

void SetWindowButtonsInteractable(GameObject* window, bool on) {
  if (!window) return;
  for (Button* b : window->GetComponentsInChildren<Button>(true)) b->interactable = on;
}
