/*
 * Carries optional size overrides that layout queries read through ILayoutElement, plus a flag
 * that takes the object out of its parent group's child list.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

/// Overrides the sizes a layout group reads for this object (negative = no override).
class LayoutElement final : public Behaviour, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f, minHeight = -1.0f;
  float preferredWidth = -1.0f, preferredHeight = -1.0f;
  float flexibleWidth = -1.0f, flexibleHeight = -1.0f;

  float LayoutMinSize(int axis) override { return axis == 0 ? minWidth : minHeight; }
  float LayoutPreferredSize(int axis) override { return axis == 0 ? preferredWidth : preferredHeight; }
  float LayoutFlexibleSize(int axis) override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  // Priority 1 beats the interface's default of 0, so a preferredWidth of 80 wins over a group's
  // computed 200 on the same object, while a field left at -1 lets the 200 through.
  int layoutPriority() const override { return 1; }

  template <class V>
  void Visit(V& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
  }
};

}  // namespace engine
