#pragma once
// Engine-internal: how objects, components and transforms tell their engine what happened to them.
// Only the engine's own core includes this; game code includes Engine.h and never needs it.
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class EngineInternal {
 public:
  /// A new parentless object listed as a root of `sceneHandle`, not yet activated.
  static GameObject* NewGameObject(Engine& e, const std::string& name, int sceneHandle) {
    return e.NewGameObject(name, sceneHandle);
  }
  static void OnComponentAdded(Engine& e, Component* c) { e.OnComponentAdded(c); }
  /// After activeSelf or the parent changed.
  static void RefreshActivation(Engine& e, GameObject* go) { e.RefreshActivation(go); }
  /// After a behaviour's enabled flag changed.
  static void RefreshComponent(Engine& e, Component* c) { e.RefreshComponent(c); }
  static void ScheduleDestroy(Engine& e, Object* obj, float delay) { e.ScheduleDestroy(obj, delay); }
  static void DestroyNow(Engine& e, Object* obj) { e.DestroyNow(obj); }
  static void SetRootIndex(Engine& e, Transform* t, int index) { e.SetRootIndex(t, index); }
  static void AddRoot(Engine& e, Transform* t) { e.AddRoot(t); }
  static void RemoveRoot(Engine& e, Transform* t) { e.RemoveRoot(t); }
  /// Moves a parentless object (and its children) to another scene, listing it as a root there.
  static void MoveToScene(Engine& e, GameObject* go, int sceneHandle) { e.MoveToScene(go, sceneHandle); }
  /// Activates a freshly built hierarchy: Awake and OnEnable in hierarchy order.
  static void ActivateNew(Engine& e, GameObject* root) { e.ActivateNew(root); }
};

}  // namespace engine
