/*
 * Keeps pools in a map by name and moves objects between them and their users. GetFromPool looks a
 * pool up by its key, creating it on request, and PutToPool finds the way back through the
 * poolName on the object's PoolObject.
 */
#include "game/world/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using QorUtils::Pool;
using QorUtils::PoolInflationType;
using QorUtils::PoolObject;

ENGINE_COMPONENT(PoolManager);

PoolManager* PoolManager::Instance() {
  if (PoolManager* m = mInstance.get()) return m;
  GameObject* go = GameObject::Create("[PoolManager]");
  // Far away from everything: idle objects wait here without being seen or hit.
  go->transform()->set_localPosition(Vector3(9999999, 9999999, 9999999));
  auto* m = go->AddComponent<PoolManager>();
  Object::DontDestroyOnLoad(go);
  mInstance = m;
  return m;
}

void PoolManager::OnDestroy() {
  // Only the registered manager clears the reference, so destroying a second one leaves it intact;
  // after a clear, the next Instance() call makes a new manager.
  if (mInstance.get() == this) mInstance = nullptr;
}

void PoolManager::InitPool(const std::string& loadPath, int size, PoolInflationType type) {
  // An existing pool stays as it is: the size and type of a later call have no effect.
  if (poolDict.count(loadPath)) return;
  GameObject* templ = Resources::LoadPrefab(loadPath);
  if (!templ) {
    Log::Error("[PourManager] Invalide prefab name for pooling :{}", loadPath);
    return;
  }
  poolDict[loadPath] = std::make_unique<Pool>(loadPath, templ, transform(), size, type);
}

void PoolManager::InitPool(GameObject* templ, int size, PoolInflationType type) {
  if (!templ) {
    Log::Error("[PourManager] Invalide prefab name for pooling :{}", "");
    return;
  }
  const std::string name = templ->name();
  // Object names and resource paths share one map, so a template whose name is already a key gets
  // no pool of its own.
  if (poolDict.count(name)) return;
  poolDict[name] = std::make_unique<Pool>(name, templ, transform(), size, type);
}

GameObject* PoolManager::GetFromPool(const std::string& poolName, bool autoActive, int autoCreate) {
  // The name is used as a resource path here, so a pool keyed by template name must be set up
  // beforehand. If the load fails, the lookup below returns null.
  if (autoCreate > 0 && !poolDict.count(poolName)) InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
  auto it = poolDict.find(poolName);
  return it == poolDict.end() ? nullptr : it->second->Get(autoActive);
}

void PoolManager::PutToPool(GameObject* go) {
  if (!go) return;
  auto* po = go->GetComponent<PoolObject>();
  if (!po) return;
  // An object whose pool is not registered is left as it is, neither stored nor destroyed.
  if (auto it = poolDict.find(po->poolName); it != poolDict.end()) it->second->Put(po);
}

void PoolManager::PutToPool(Transform* t) {
  if (t) PutToPool(t->gameObject());
}
