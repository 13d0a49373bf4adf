/*
 * Gives its node the shared safe-circle mesh with a material of its own, and restarts the fade on
 * every enable.
 */
#include "game/world/ring/SafeAreaRing.h"

#include "engine/core/Core.h"
#include "game/world/ring/RingVisuals.h"

using namespace engine;

ENGINE_COMPONENT(SafeAreaRing);

void SafeAreaRing::Awake() {
  fade_.Attach(*gameObject(), RingVisuals::SafeLineMesh(), RingVisuals::SafeLineMaterial());
}

void SafeAreaRing::OnEnable() { fade_.Restart(); }

void SafeAreaRing::Update() { fade_.Advance(Time::deltaTime, fadeSeconds); }
