#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

/// Fades and gates a whole subtree: alpha multiplies into every graphic below; a group that is
/// not interactable disables the widgets below; one that does not block raycasts lets the
/// pointer pass through its graphics to whatever is behind them.
class CanvasGroup final : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // starts a fresh product here

  /// The combined effect of every enabled group from `go` up (stopping after one that ignores
  /// its parents).
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Combined(const GameObject* go);

  template <class V>
  void Visit(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

/// Clips everything below it (itself included) to its rect, like a scissor, without breaking
/// batches: the clip rect travels with each vertex.
class RectMask2D final : public Behaviour {
 public:
  template <class V>
  void Visit(V&) {}
};

}  // namespace engine
