#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Graphic;

/// The shared part of widgets the pointer works: interactable (itself and every canvas group
/// above), and a look per state on its target graphic, either a colour tint or a sprite swap.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.84f, 0.84f, 0.84f, 1.0f};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.8f};
    template <class V>
    void Visit(V& v) {
      v("normalColor", normalColor);
      v("highlightedColor", highlightedColor);
      v("pressedColor", pressedColor);
      v("disabledColor", disabledColor);
    }
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on this object
  ColorBlock colors;
  SpritePtr pressedSprite, disabledSprite;  // for SpriteSwap

  /// Interactable itself and under every canvas group above it.
  bool IsInteractable() const;
  /// True while a press that started on it is held.
  bool isPressed() const { return pressed_; }

  void OnPointerEnter(PointerEventData&) override { hovered_ = true; }
  void OnPointerExit(PointerEventData&) override { hovered_ = false; }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;

  void Awake() override;
  void OnEnable() override { ApplyState(); }
  void Update() override { ApplyState(); }
  void OnDisable() override;

 protected:
  template <class V>
  void VisitSelectable(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("colors", colors);
    v("pressedSprite", pressedSprite);
    v("disabledSprite", disabledSprite);
  }
  /// Shows the look of the current state.
  void ApplyState();
  bool pressed_ = false, hovered_ = false;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Selectable::Transition, {{Selectable::Transition::None, "None"},
                                                      {Selectable::Transition::ColorTint, "ColorTint"},
                                                      {Selectable::Transition::SpriteSwap, "SpriteSwap"}})

}  // namespace engine
