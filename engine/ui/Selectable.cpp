/*
 * Keeps a widget's target graphic in step with whether it is usable, pressed or hovered. Pointer
 * handlers record flags and ApplyState turns them into a look; since Update calls it too, changes
 * to interactable or a canvas group show up without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Combined(gameObject()).interactable; }

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState();
}

void Selectable::OnDisable() {
  // Cleared so that enabling again does not start with a stale press or hover.
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic.get()) {
    g->tint = Color::white;
    if (auto* img = dynamic_cast<Image*>(g)) img->overrideSprite = nullptr;
  }
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const bool on = IsInteractable();
  if (transition == Transition::ColorTint) {
    // Disabled outranks pressed, and pressed outranks hovered.
    g->tint = !on        ? colors.disabledColor
              : pressed_ ? colors.pressedColor
              : hovered_ ? colors.highlightedColor
                         : colors.normalColor;
  } else if (transition == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<Image*>(g))
      img->overrideSprite = !on ? disabledSprite : pressed_ ? pressedSprite : nullptr;
    g->tint = Color::white;
  }
}

}  // namespace engine
