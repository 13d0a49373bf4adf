#pragma once
#include <string>

namespace engine {

class RectTransform;

/// What a component tells layout groups and size fitters about the size it wants along an
/// axis (0 x, 1 y). A negative value means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float LayoutMinSize(int axis) = 0;
  virtual float LayoutPreferredSize(int axis) = 0;
  virtual float LayoutFlexibleSize(int axis) = 0;
  /// Higher priorities win; a LayoutElement overrides what a Text or a group says.
  virtual int layoutPriority() const { return 0; }
};

/// Sizes of a layout child, the highest-priority opinion of its components along an axis.
namespace LayoutUtility {
/// Minimum size, 0 when nobody says.
float GetMinSize(RectTransform* rt, int axis);
/// Preferred size, `fallback` when nobody says.
float GetPreferredSize(RectTransform* rt, int axis, float fallback = 0.0f);
/// Share of leftover space, 0 when nobody says.
float GetFlexibleSize(RectTransform* rt, int axis);
/// True when a LayoutElement on the object asks layout groups to leave it alone.
bool IgnoresLayout(RectTransform* rt);
}  // namespace LayoutUtility

/// Recomputes layout groups and size fitters below a rect now, instead of at the next UI frame.
namespace LayoutRebuilder {
/// Fitters bottom-up, then groups top-down, width first and height second (text height
/// depends on width).
void ForceRebuildLayoutImmediate(RectTransform* root);
}  // namespace LayoutRebuilder

}  // namespace engine
