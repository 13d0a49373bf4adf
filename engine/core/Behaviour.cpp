/*
 * Passes enabling and routine calls on to the current engine, which is looked up on each call;
 * without one, routine calls do nothing and set_enabled only stores the flag.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Behaviour::~Behaviour() {
  if (Engine* e = Engine::Get()) e->routines().StopAll(this);
}

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the refresh, because Engine::RefreshComponent reads it back through
  // isEnabledSelf to choose between Enable and Disable.
  enabled_ = on;
  if (Engine* e = Engine::Get()) EngineInternal::RefreshComponent(*e, this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  Engine* e = Engine::Get();
  if (!e) return {};
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    // Same as a coroutine on an inactive object: refused, so it cannot run headless of its owner.
    Log::Warning("routine not started: {} is inactive", name());
    return {};
  }
  return e->routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (Engine* e = Engine::Get()) e->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (Engine* e = Engine::Get()) e->routines().StopAll(this);
}

}  // namespace engine
