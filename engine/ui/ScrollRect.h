#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A viewport onto a larger content rect that the pointer drags (with inertia once let go),
/// the wheel scrolls, and that springs back when pulled past its ends (Elastic) or stops at
/// them (Clamped). The content is a child of the viewport.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // defaults to this object's rect
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40.0f;  // canvas units per wheel step
  Vector2 velocity;                 // canvas units per second
  UiEvent<Vector2> onValueChanged;  // the normalized position

  /// 0 at the bottom, 1 at the top (x: 0 left, 1 right).
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  /// Stops any glide.
  void StopMovement() { velocity = Vector2::zero; }
  /// The viewport rect used (its own rect when none is set).
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData&) override { velocity = Vector2::zero; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override { dragging_ = false; }
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

  template <class V>
  void Visit(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
  }

 private:
  struct Bounds2 {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  /// Content and view rects in the viewport's local space.
  bool ComputeBounds(Bounds2& view, Bounds2& contentBounds);
  /// How far the content must move (after moving by `delta`) to be back within the view.
  Vector2 CalculateOffset(Vector2 delta);
  void SetContentPosition(Vector2 p);
  void SetNormalized(int axis, float v);
  bool LocalPoint(Vector2 screen, Vector2& local);
  Vector2 pointerStart_, contentStart_, prevPosition_;
  bool dragging_ = false;
  Vector2 lastNormalized_{-1, -1};
};

NLOHMANN_JSON_SERIALIZE_ENUM(ScrollRect::MovementType, {{ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                                                        {ScrollRect::MovementType::Elastic, "Elastic"},
                                                        {ScrollRect::MovementType::Clamped, "Clamped"}})

}  // namespace engine
