#pragma once
#include <string>
#include <vector>

#include "game/flow/SceneAction.h"

namespace QorEvents {

/// What a quick event does for one message.
struct MsgHandle {
  std::string message;
  std::vector<SceneAction> events;

  template <class V>
  void Visit(V& v) {
    v("message", message);
    v("events", events);
  }
};

}  // namespace QorEvents
