/*
 * Ties the bus registration to the component's enabled time; an EVENT_NAME changed while enabled
 * takes effect at the next enable.
 */
#include "game/flow/GlobalEventListener.h"

#include "engine/core/Core.h"
#include "game/flow/GlobalEvent.h"

ENGINE_COMPONENT(GlobalEventListener);

using QorEvents::GlobalEvent;

void GlobalEventListener::OnEnable() {
  listening_ = EVENT_NAME;
  GlobalEvent::Addlistener(listening_, this, &GlobalEventListener::OnEvent);
}

void GlobalEventListener::OnDisable() { GlobalEvent::Removelistener(listening_, this, &GlobalEventListener::OnEvent); }
