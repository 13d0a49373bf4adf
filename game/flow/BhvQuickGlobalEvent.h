#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/flow/MsgHandle.h"

namespace QorEvents {

/// Hears text messages sent with Emit under its tag and runs the action list set for each.
class BhvQuickGlobalEvent : public engine::Behaviour {
 public:
  /// The prefix of the quick events' names on the bus; no catalogued event begins with it.
  static constexpr const char* EVENT_NAME = "QuickEvent:";

  std::vector<MsgHandle> msgHandles;
  std::map<std::string, std::vector<SceneAction>> dicHandles;  // by message, built when created
  std::string eventTag;

  /// Sends `message` to the quick events tagged `tag`.
  static void Emit(const std::string& message, const std::string& tag);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { dicHandles.clear(); }

  template <class V>
  void Visit(V& v) {
    v("msgHandles", msgHandles);
    v("eventTag", eventTag);
  }

 private:
  void OnMessage(std::string message);
  std::string listening_;
};

}  // namespace QorEvents
