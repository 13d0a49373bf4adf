/*
 * Passes a click on to the target object's click handlers and runs the OnAreaClick actions only
 * when Execute reports it taken.
 */
#include "game/flow/EventForward.h"

#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

ENGINE_COMPONENT(EventForward);

void EventForward::OnPointerClick(PointerEventData& e) {
  GameObject* to = target.get();
  if (!to) return;
  const bool taken =
      EventSystem::Execute<IPointerClickHandler>(to, [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (taken) InvokeSceneActions(OnAreaClick);
}
