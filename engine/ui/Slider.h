#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A value between `minValue` and `maxValue` shown by a fill rect that grows from one side and
/// a handle at the value's place; the pointer sets it by pressing or dragging along it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds with wholeNumbers), moves the fill and handle, and tells listeners.
  void set_value(float v) { Set(v, true); }
  /// The same without telling listeners.
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void set_normalizedValue(float n);

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value_);
  }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(const PointerEventData& e);
  float value_ = 0.0f;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Slider::Direction, {{Slider::Direction::LeftToRight, "LeftToRight"},
                                                 {Slider::Direction::RightToLeft, "RightToLeft"},
                                                 {Slider::Direction::BottomToTop, "BottomToTop"},
                                                 {Slider::Direction::TopToBottom, "TopToBottom"}})

/// An on/off switch: a click flips `isOn`, and `graphic` (a check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state, shows or hides the graphic and tells listeners when it changed.
  void set_isOn(bool on);

  void Awake() override;
  void OnPointerClick(PointerEventData&) override {
    if (IsInteractable()) set_isOn(!isOn_);
  }

  template <class V>
  void Visit(V& v) {
    VisitSelectable(v);
    v("graphic", graphic);
    v("isOn", isOn_);
  }

 private:
  bool isOn_ = true;
};

}  // namespace engine
