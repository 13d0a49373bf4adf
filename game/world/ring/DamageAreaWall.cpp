/*
 * Attaches the wall's mesh and material on Awake, restarts the fade when enabled, and advances it
 * by frame time on Update.
 */
#include "game/world/ring/DamageAreaWall.h"

#include "engine/core/Core.h"
#include "game/world/ring/RingVisuals.h"

using namespace engine;

ENGINE_COMPONENT(DamageAreaWall);

void DamageAreaWall::Awake() {
  fade_.Attach(*gameObject(), RingVisuals::DamageWallMesh(), RingVisuals::DamageWallMaterial());
}

void DamageAreaWall::OnEnable() { fade_.Restart(); }

void DamageAreaWall::Update() { fade_.Advance(Time::deltaTime, fadeSeconds); }
