#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {

/// The rectangle of a UI object, laid out inside its parent's rectangle.
///
/// It lives beside the object's Transform rather than replacing it: the Transform keeps the
/// hierarchy, rotation, scale and z, and the RectTransform owns x and y. Whenever layout runs
/// (each UI frame, and on demand before any world-space query) it writes the pivot's place in
/// the parent into the Transform's local x and y, so world matrices, tweens on scale and
/// rotation, and reparenting all keep working through the one Transform.
///
/// Units are canvas units (the canvas scales them to pixels); the origin is bottom-left, y up.
/// The pivot sits at anchor reference point + anchoredPosition, where the reference point is the
/// anchors' rectangle in the parent interpolated by the pivot.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rect
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};          // fractions of this rect
  Vector2 anchoredPosition;           // pivot offset from the anchor reference point
  Vector2 sizeDelta{100.0f, 100.0f};  // size minus the anchors' span

  /// The rectangle in local space (relative to the pivot), from the parent's current rect.
  Rect rect() const;
  /// The parent's RectTransform, or null at the top of a UI tree.
  RectTransform* parentRect() const;

  /// Lower-left corner offset from the lower-left anchor.
  Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
  /// Upper-right corner offset from the upper-right anchor.
  Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one - pivot); }
  /// Moves the lower-left corner, keeping the upper-right one.
  void set_offsetMin(const Vector2& v);
  /// Moves the upper-right corner, keeping the lower-left one.
  void set_offsetMax(const Vector2& v);
  /// Sets the size along an axis (0 x, 1 y) whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Anchors at the parent's corners and zero offsets: fills the parent.
  void Stretch();

  /// Writes this rect's place into the Transform, every ancestor first, so that world queries
  /// see the current layout. Cheap when nothing moved.
  void SyncTransforms();
  /// Lays out this rect inside `parent` (its parent's local rect) and writes the Transform.
  void ApplyLayout(const Rect& parent);
  /// The rect computed by the last ApplyLayout or rect() call.
  const Rect& cachedRect() const { return cached_; }

  /// Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
  /// top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]);
  /// Corners in local space, same order.
  void GetLocalCorners(Vector3 out[4]) const;

  /// Computes the local rect and the pivot's place for a parent rect (pure layout math).
  static void Compute(const Rect& parent, const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                      const Vector2& anchoredPosition, const Vector2& sizeDelta, Rect& local, Vector2& pivotInParent);

  template <class V>
  void Visit(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

 private:
  Rect ParentLocalRect() const;
  mutable Rect cached_;
};

/// A new active UI object (with a RectTransform) under `parent`.
class GameObject;
class Transform;
GameObject* CreateUiObject(const std::string& name, Transform* parent);

}  // namespace engine
