#pragma once
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A pressable widget: it shrinks a little while held and calls `onClick` when a press that
/// started on it is released on it (not when the pointer was dragged away into a scroll view).
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  float pressScale = 0.92f;     // of the rest scale, while held
  float pressDuration = 0.08f;  // seconds (unscaled: buttons work in a paused game)

  /// Calls onClick as a click would (only when interactable).
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("pressScale", pressScale);
  }

 private:
  void ScaleTo(float factor, float duration);
  Vector3 restScale_;
  bool scaled_ = false;
};

}  // namespace engine
