#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiBatcher.h"

namespace engine {

class Component;
class GameObject;

/// Turns the primary pointer into UI events once a frame, before Update: raycasts against the
/// graphics that are raycast targets, topmost (last drawn) first, skipping those under canvas
/// groups that let raycasts pass and those clipped away by a mask; then sends enter/exit,
/// down, up, click, drag and scroll to the nearest handler on the hit object or above it.
/// A drag that starts on a pressed button hands the pointer to the dragged scroll view and
/// cancels the click.
class EventSystem {
 public:
  /// The system of the running UI, or null before UiSystem::Install.
  static EventSystem* current() { return current_; }

  /// True when the pointer is over a UI graphic that blocks raycasts (game input should ignore it).
  bool IsPointerOverGameObject() const { return static_cast<bool>(hovered_); }
  /// The topmost raycast target at a screen point, or null.
  GameObject* RaycastAt(Vector2 screen) const;
  /// Every raycast target hit at a screen point, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screen) const;

  /// The selected object (an input field being edited), or null.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Selects an object: the old one hears OnDeselect, the new one OnSelect.
  void SetSelectedGameObject(GameObject* go);

  /// Pixels the pointer must move before a press becomes a drag.
  float pixelDragThreshold = 10.0f;

  /// One frame of pointer handling against this frame's targets (UiSystem calls it).
  void Process(const std::vector<UiRaycastTarget>& targets);

  /// The nearest object from `go` up with an active component implementing T.
  template <class T>
  static GameObject* GetEventHandler(GameObject* go);
  /// Calls `fn` on every active component of `go` implementing T; false when none.
  template <class T, class F>
  static bool Execute(GameObject* go, F&& fn);

  EventSystem();
  ~EventSystem();

 private:
  void UpdateHover(GameObject* hit);
  void Press(GameObject* hit);
  void Move();
  void Release(GameObject* hit);

  static inline EventSystem* current_ = nullptr;
  std::vector<UiRaycastTarget> targets_;
  PointerEventData data_;
  Ref<GameObject> hovered_, press_, rawPress_, drag_, selected_;
  std::vector<Ref<GameObject>> entered_;
  Vector2 lastPosition_;
  bool pressed_ = false;
};

}  // namespace engine

#include "engine/ui/EventSystem.inl"
