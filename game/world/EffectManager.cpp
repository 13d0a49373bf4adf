/*
 * Lends out copies of effect templates from one pool per name, built in advance by Start or on
 * first request. Requests pass through TakeFromPool and GetObjectFromPool to GetPool, which falls
 * back to CreatePool, so a name without a template comes back as null to the caller. Copies must
 * be returned under the name they were taken with, because that name alone selects the pool.
 * GetObject stays outside all this and makes an unpooled copy.
 */
#include "game/world/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ConfigManager.h"
#include "game/world/BhvEasyPool.h"

using namespace engine;

ENGINE_COMPONENT(EffectManager);

void EffectManager::Awake() { instance_ = this; }

void EffectManager::OnDestroy() {
  // Cleared only if it still points here, so a manager that has since taken over in Awake stays
  // registered.
  if (instance_.get() == this) instance_ = nullptr;
}

void EffectManager::Start() {
  if (!cacheParticles) return;
  // Only the weapon in use is filled ahead; names not created here get their pool on first
  // request.
  if (ConfigManager::UseThrowAxe) {
    CreatePool(Names::ThrowAxe, 30);
  } else {
    CreatePool(Names::GunShoot, 30);
    CreatePool(Names::ShootLine, 30);
  }
  CreatePool(Names::GunHit, 30);
  CreatePool(Names::MagicNovaBlue, 20);
}

GameObject* EffectManager::FindTemplate(const std::string& name) const {
  // Destroyed or unset references are skipped, and the first template with the name wins.
  for (const Ref<GameObject>& t : effectTemplates)
    if (GameObject* go = t.get(); go && go->name() == name) return go;
  return nullptr;
}

BhvEasyPool* EffectManager::CreatePool(const std::string& poolName, int initCacheSize) {
  if (auto it = pools.find(poolName); it != pools.end()) {
    if (BhvEasyPool* existing = it->second.get()) {
      Log::Info("{} 对象池已生成，请勿重复创建", poolName);
      return existing;
    }
    pools.erase(it);  // its node was destroyed; build a new one
  }
  GameObject* templ = FindTemplate(poolName);
  if (!templ) {
    // Every caller carries on without the effect; say so once per name, not once per request.
    Log::WarningOnce("effect-template:" + poolName, "EffectManager: no effect template named " + poolName);
    return nullptr;
  }
  GameObject* node = GameObject::Create(poolName, transform());
  // Kept inactive until Init has supplied the template and count, which the pool needs before it
  // can fill.
  node->SetActive(false);
  auto* pool = node->AddComponent<BhvEasyPool>();
  pool->Init(templ, initCacheSize);
  pools[poolName] = pool;
  node->SetActive(true);  // fills the pool
  return pool;
}

BhvEasyPool* EffectManager::GetPool(const std::string& poolName) {
  if (auto it = pools.find(poolName); it != pools.end())
    if (BhvEasyPool* pool = it->second.get()) return pool;
  return CreatePool(poolName, 3);
}

GameObject* EffectManager::GetObjectFromPool(const std::string& poolName, int cacheMax) {
  BhvEasyPool* pool = GetPool(poolName);
  if (!pool) return nullptr;
  // The limit applies only when nothing is idle. With a limit of 60, a pool of 60 busy copies
  // still serves the request, while one of 61 refuses it.
  if (cacheMax != 0 && pool->availableCount() == 0 && pool->cacheCount > cacheMax) return nullptr;
  return pool->Get();
}

GameObject* EffectManager::TakeFromPool(const std::string& name, int cacheMax) {
  GameObject* go = GetObjectFromPool(name, cacheMax);
  if (!go) return nullptr;
  // Found later by its plain name below other nodes (GetParticlesAt).
  std::string n = go->name();
  // Removes every occurrence, so a copy of a copy also regains the template's name; 7 is the
  // length of the marker.
  for (size_t at; (at = n.find("(Clone)")) != std::string::npos;) n.erase(at, 7);
  go->set_name(n);
  return go;
}

ParticleSystem* EffectManager::GetParticles(const std::string& name, bool /*usePool*/, int cacheMax) {
  GameObject* go = TakeFromPool(name, cacheMax);
  return go ? go->GetComponent<ParticleSystem>() : nullptr;
}

GameObject* EffectManager::GetEffectObject(const std::string& name, bool /*usePool*/, int cacheMax) {
  return TakeFromPool(name, cacheMax);
}

void EffectManager::PutParticles(ParticleSystem* particle, const std::string& name) {
  if (!particle) return;
  PutEffectObject(name, particle->gameObject());
}

void EffectManager::PutEffectObject(const std::string& name, GameObject* obj) {
  if (!obj) return;
  if (BhvEasyPool* pool = GetPool(name)) pool->Put(obj);
}

ParticleSystem* EffectManager::GetParticlesAt(Transform* root, const std::string& poolName, float scale) {
  if (!root) return nullptr;
  GameObject* go = nullptr;
  // A child hidden by RemoveParticlesAt is found here and switched on again, so repeated calls on
  // one root take no further copy.
  for (Transform* c : root->children())
    if (c->gameObject()->name() == poolName) {
      go = c->gameObject();
      break;
    }
  if (go) {
    go->SetActive(true);
  } else {
    ParticleSystem* ps = GetParticles(poolName, false, 0);
    if (!ps) return nullptr;
    go = ps->gameObject();
  }
  Transform* t = go->transform();
  // Parented first, because the local values that follow are relative to the new parent.
  t->SetParent(root, false);
  t->set_localPosition(Vector3::zero);
  t->set_localRotation(Quaternion::identity);
  const float s = scale == 0.0f ? 1.0f : scale;
  t->set_localScale(Vector3(s, s, s));
  return go->GetComponent<ParticleSystem>();
}

void EffectManager::RemoveParticlesAt(Transform* root, const std::string& poolName) {
  if (!root || root->childCount() == 0) return;
  if (poolName.empty()) {
    // Walks a copy of the list, so destroying children cannot disturb the loop.
    for (Transform* c : std::vector<Transform*>(root->children())) Object::Destroy(c->gameObject());
    return;
  }
  for (Transform* c : root->children()) {
    if (c->gameObject()->name() != poolName) continue;
    if (auto* ps = c->gameObject()->GetComponent<ParticleSystem>()) ps->Stop();
    // Hidden but left under root rather than pooled, ready for GetParticlesAt to reuse.
    c->gameObject()->SetActive(false);
    return;
  }
}

ParticleSystem* EffectManager::PlayEffectAt(const std::string& name, const Vector3& position, float scale,
                                            int cacheMax) {
  ParticleSystem* ps = GetParticles(name, true, cacheMax);
  if (!ps) return nullptr;
  Transform* t = ps->transform();
  t->set_position(position);
  // A pooled copy keeps its current scale when 0 is passed.
  if (scale != 0.0f) t->set_localScale(Vector3::one * scale);
  ps->gameObject()->SetActive(true);
  ps->Play();
  return ps;
}

GameObject* EffectManager::GetObject(const std::string& templateName) {
  GameObject* templ = FindTemplate(templateName);
  return templ ? Instantiate(templ) : nullptr;
}
