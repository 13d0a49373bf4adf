#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/flow/SceneAction.h"

/// Runs a scene's action list whenever a payload-free event of its name goes out on the bus.
class GlobalEventListener : public engine::Behaviour {
 public:
  std::string EVENT_NAME = "DefaultEvent";
  std::vector<SceneAction> events;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("EVENT_NAME", EVENT_NAME);
    v("events", events);
  }

 private:
  void OnEvent() { InvokeSceneActions(events); }
  std::string listening_;  // the name registered, so a renamed event is still removed
};
