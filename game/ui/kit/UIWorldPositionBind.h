#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

/// Keeps a UI element over a world point or a moving world object, as the match camera sees it.
/// The element's anchors sit at its parent's pivot, so its anchored position is the point's
/// place in the parent.
class UIWorldPositionBind : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> bindTransform;  // followed while it lives and is active
  engine::Vector3 _bindWorldPosition = engine::Vector3::zero;
  engine::Vector3 offsetWorld = engine::Vector3::zero;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> rect;  // this element's rectangle

  void BindWorldPosition(const engine::Vector3& pos);
  void BindTransform(engine::Transform* t);
  void UnBindTransform() { bindTransform = nullptr; }
  /// Follows the point now (the per-frame step).
  void UpdatePosition();

  void Awake() override;
  void LateUpdate() override { UpdatePosition(); }

  template <class V>
  void Visit(V& v) {
    v("bindTransform", bindTransform);
    v("offsetWorld", offsetWorld);
  }
};
