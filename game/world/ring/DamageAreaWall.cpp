#include "game/world/ring/DamageAreaWall.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/world/ring/RingVisuals.h"

using namespace engine;

ENGINE_COMPONENT(DamageAreaWall);

void DamageAreaWall::Awake() {
  renderer_ = RingVisuals::Attach(*gameObject(), RingVisuals::DamageWallMesh(), RingVisuals::DamageWallMaterial());
}

void DamageAreaWall::OnEnable() {
  alpha_ = 0.0f;
  if (MeshRenderer* r = renderer_.get()) RingVisuals::SetAlpha(*r, alpha_);
}

void DamageAreaWall::Update() {
  if (alpha_ >= 1.0f) return;
  alpha_ = fadeSeconds > 0.0f ? std::min(1.0f, alpha_ + Time::deltaTime / fadeSeconds) : 1.0f;
  if (MeshRenderer* r = renderer_.get()) RingVisuals::SetAlpha(*r, alpha_);
}
