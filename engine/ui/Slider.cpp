/*
 * Keeps a slider's number and a toggle's flag in step with the rects and graphic that show them.
 * Pointer input on a slider becomes a 0..1 fraction, then a value, and ends in Set, which limits
 * and stores it, moves the visuals and only then calls listeners. Visit reaches the stored fields
 * directly, past the setters, so each Awake brings the visuals in line without raising an event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_COMPONENT(Slider);
ENGINE_COMPONENT(Toggle);

void Slider::Awake() {
  Selectable::Awake();
  Set(value_, false);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Swapped bounds work: min 10, max 0 and value 7.5 give -2.5
  // / -10 = 0.25.
  return maxValue == minValue ? 0.0f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::set_normalizedValue(float n) { set_value(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!(v == v)) v = lo;  // NaN
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after limiting, so dragging on past an end already reached stays silent.
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float n = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    // A reversed fill hangs from the far end: n = 0.25 spans 0.75 to 1. The other axis keeps its
    // anchors.
    f->anchorMin[axis] = reverse ? 1.0f - n : 0.0f;
    f->anchorMax[axis] = reverse ? 1.0f : n;
  }
  if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1.0f - n : n;
}

void Slider::FromPointer(const PointerEventData& e) {
  // The rect the handle or fill is anchored in is the track, so the fraction measured here matches
  // the anchors UpdateVisuals writes.
  RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
  if (!area) area = GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, nullptr, local)) return;
  const Rect r = area->rect();
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With r.x = -100 and width 200, local.x = -50 gives 0.25. Points beyond the ends are clamped by
  // set_normalizedValue.
  float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
  set_normalizedValue(reverse ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Toggle::Awake() {
  Selectable::Awake();
  if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}

void Toggle::set_isOn(bool on) {
  const bool changed = on != isOn_;
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->set_enabled(on);
  if (changed) onValueChanged.Invoke(on);
}

}  // namespace engine
