#include "game/world/BhvParticlesCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/BhvEasyPool.h"

using namespace engine;

ENGINE_COMPONENT(BhvParticlesCtrl);

void BhvParticlesCtrl::Awake() {
  if (!particle) particle = GetComponent<ParticleSystem>();
  // A looping part would keep the effect out of its pool for ever: every part plays once.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->loop = false;
}

void BhvParticlesCtrl::OnEnable() {
  // Taken from the pool (or placed again): start the whole effect afresh. Systems only play
  // themselves on their first activation, and parts on child objects are not played by the root.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    ps->Clear();
    ps->Play();
  }
}

bool BhvParticlesCtrl::ChildrenPlaying() const {
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
    if (ps->isPlaying() && ps != particle.get()) return true;
  return false;
}

void BhvParticlesCtrl::OnParticleSystemStopped() {
  if (!recycle) return;
  // The root may finish before its sparks or smoke do; the effect goes back once all have.
  if (ChildrenPlaying()) {
    StartRoutine(RecycleAfterChildren());
    return;
  }
  Recycle();
}

Routine BhvParticlesCtrl::RecycleAfterChildren() {
  co_await WaitUntil{[this] { return !ChildrenPlaying(); }};
  Recycle();
}

void BhvParticlesCtrl::Recycle() {
  Transform* parent = transform()->parent();
  BhvEasyPool* pool = parent ? parent->gameObject()->GetComponentInParent<BhvEasyPool>() : nullptr;
  if (!pool) {
    Log::Info("粒子位于对象池节点内，才能自动回收{}", gameObject()->name());
    return;
  }
  pool->Put(gameObject());
}
