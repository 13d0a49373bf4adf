/*
 * Carries text messages over the GlobalEvent bus under a name made of the prefix and a tag, so
 * "door" travels as "QuickEvent:door". Awake indexes the action lists by message, and OnMessage
 * runs the matching list or ignores an unknown text.
 */
#include "game/flow/BhvQuickGlobalEvent.h"

#include "engine/core/Core.h"
#include "game/flow/GlobalEvent.h"

using QorEvents::BhvQuickGlobalEvent;
ENGINE_COMPONENT(BhvQuickGlobalEvent);

namespace QorEvents {

void BhvQuickGlobalEvent::Emit(const std::string& message, const std::string& tag) {
  GlobalEvent::Dispatcher(std::string(EVENT_NAME) + tag, message);
}

void BhvQuickGlobalEvent::Awake() {
  dicHandles.clear();
  for (const MsgHandle& h : msgHandles) {
    // A message set twice is a slip in the scene: the first setting stays.
    if (!dicHandles.emplace(h.message, h.events).second)
      engine::Log::Warning("{}: quick event message \"{}\" is set twice; the first stays", gameObject()->name(),
                           h.message);
  }
}

void BhvQuickGlobalEvent::OnEnable() {
  // The full name is kept so OnDisable removes exactly what was added, even if eventTag changes in
  // between.
  listening_ = std::string(EVENT_NAME) + eventTag;
  GlobalEvent::Addlistener(listening_, this, &BhvQuickGlobalEvent::OnMessage);
}

void BhvQuickGlobalEvent::OnDisable() {
  GlobalEvent::Removelistener(listening_, this, &BhvQuickGlobalEvent::OnMessage);
}

void BhvQuickGlobalEvent::OnMessage(std::string message) {
  auto it = dicHandles.find(message);
  if (it != dicHandles.end()) InvokeSceneActions(it->second);
}

}  // namespace QorEvents
