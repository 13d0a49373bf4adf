#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// One step of an action list set in a scene: a named message (with an optional text argument)
/// sent to an object, or "SetActive" with "true" or "false" to show or hide it.
struct SceneAction {
  engine::Ref<engine::GameObject> target;
  std::string message;
  std::string argument;

  template <class V>
  void Visit(V& v) {
    v("target", target);
    v("message", message);
    v("argument", argument);
  }
};

/// Runs the steps in order; a step whose target is gone does nothing.
void InvokeSceneActions(const std::vector<SceneAction>& actions);
