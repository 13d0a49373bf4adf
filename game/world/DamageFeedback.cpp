/*
 * Turns lost hit points into a wear value and scales the hit's shake and debris by it.
 */
#include "game/world/DamageFeedback.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/EffectManager.h"

using namespace engine;

// 75 of 100 hit points gives 0.25; a maximum of zero or less counts as fully worn.
float DamageFeedback::Worn(float hp, float mhp) { return mhp > 0.0f ? std::clamp(1.0f - hp / mhp, 0.0f, 1.0f) : 1.0f; }

// Half worn gives 0.1 * (1 + 3 * 0.5) = 0.25 m.
float DamageFeedback::ShakeStrength(float worn) { return kFreshShake * (1.0f + kWornShakeGain * worn); }

void DamageFeedback::PlayHit(const Vector3& at, const Vector3& forward, float worn) {
  EffectManager* effects = EffectManager::Instance();
  ParticleSystem* hit = effects ? effects->GetParticles(EffectManager::Names::HitBlock) : nullptr;
  if (!hit) return;
  Transform* t = hit->transform();
  t->set_position(at);
  // A zero vector has no direction to face.
  if (forward.sqrMagnitude() > 1e-8f) t->set_forward(forward.normalized());
  // A pooled copy keeps what the last hit set: size it afresh every time.
  hit->startSizeMultiplier = 1.0f + kWornDebrisGain * worn;
  hit->Play();
}
