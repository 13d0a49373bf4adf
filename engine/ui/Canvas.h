#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

/// The root of a UI tree drawn as a screen overlay after the 3D scene. Its rect covers the
/// screen in canvas units (screen pixels over the scale factor) and its Transform maps canvas
/// units to pixels, so world space below a canvas is screen pixels, origin bottom-left.
/// Canvases draw in increasing `sortingOrder`, then in the order they were enabled.
/// A Canvas below another one is an ordinary node of its parent's tree.
class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;

  /// Pixels per canvas unit (from a CanvasScaler on the same object, else 1).
  float scaleFactor() const;
  /// True when no Canvas sits above this one.
  bool isRootCanvas() const;
  /// Sizes the root rect and places the Transform for the current screen size.
  void UpdateRootRect();
  /// Size of the canvas in canvas units.
  Vector2 size() const;

  /// Enabled root canvases in drawing order.
  static std::vector<Canvas*> RootCanvasesInOrder();
  /// Every enabled canvas in the order it was enabled.
  static const std::vector<Canvas*>& all() { return all_; }
  /// The root canvas above a UI object (or its own), or null.
  static Canvas* RootOf(const class GameObject* go);

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("sortingOrder", sortingOrder);
  }

 private:
  static inline std::vector<Canvas*> all_;
};

}  // namespace engine
