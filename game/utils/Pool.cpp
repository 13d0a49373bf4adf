/*
 * Keeps idle copies of an object on a stack and lends them out. The constructor parks a first copy
 * through Add; Get takes from the top, growing the stack through Fill when it runs low, and Put
 * parks the object again through Add. Since new copies are cloned from the top idle object, a pool
 * whose idle objects have all been destroyed cannot grow until something is put back.
 */
#include "game/utils/Pool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace QorUtils {
using namespace engine;

Pool::Pool(const std::string& poolName, GameObject* poolObjectTemplate, Transform* rootPoolObj, int /*initialCount*/,
           PoolInflationType type) {
  // One idle copy to start with; the pool grows on demand, so initialCount changes nothing seen.
  if (!poolObjectTemplate) return;
  poolName_ = poolName;
  inflationType = type;
  rootObj_ = GameObject::Create(poolName + "Pool", rootPoolObj);
  // The pool holds a copy, so the template passed in is neither renamed, deactivated nor moved.
  GameObject* copy = Instantiate(poolObjectTemplate);
  auto* po = copy->GetComponent<PoolObject>();
  if (!po) po = copy->AddComponent<PoolObject>();
  // Put compares this name with the pool's own, so it must be set before the object is lent out.
  po->poolName = poolName;
  Add(po);
}

GameObject* Pool::rootObj() const { return rootObj_.get(); }

void Pool::Add(PoolObject* po) {
  if (!po) return;
  GameObject* go = po->gameObject();
  go->SetActive(false);
  go->set_name(poolName_);
  availableObjStack.push_back(po);
  po->isPooled = true;
  if (GameObject* root = rootObj_.get()) go->transform()->SetParent(root->transform(), false);
}

void Pool::Fill(int initialCount) {
  for (int i = 0; i < initialCount; ++i) {
    // The top is looked up again on each pass, so from the second pass on it is the copy just
    // added.
    PoolObject* top = Top();
    if (!top) return;
    GameObject* copy = Instantiate(top->gameObject());
    Add(copy->GetComponent<PoolObject>());
  }
}

GameObject* Pool::Get(bool autoActive) {
  // Destroyed entries must go before the count is taken, or they would pass for idle objects and
  // hold back growth.
  DropDead();
  PoolObject* po = nullptr;
  int idle = static_cast<int>(availableObjStack.size());
  if (idle >= 2) {
    po = Pop();
  } else if (inflationType == PoolInflationType::INCREMENT) {
    Fill(1);
    po = Pop();
  } else {
    // Growth equals the objects the pool knows of, idle plus lent: with 1 idle and 3 in use it
    // adds 4, lends one and keeps 4 idle.
    int n = idle + std::max(objectsInUse_, 0);
    if (n > 0) {
      Fill(n);
      po = Pop();
    }
  }
  if (!po) return nullptr;
  ++objectsInUse_;
  po->isPooled = false;
  if (autoActive) po->gameObject()->SetActive(true);
  return po->gameObject();
}

void Pool::Put(PoolObject* po) {
  if (!po) return;
  if (po->poolName != poolName_) {
    Log::Error("Trying to add object to incorrect pool {0} {1}", po->poolName, poolName_);
    return;
  }
  --objectsInUse_;
  // An object already marked as pooled is not pushed again, as a second entry would let Get lend
  // it to two users.
  if (!po->isPooled) Add(po);
}

int Pool::availableCount() {
  DropDead();
  return static_cast<int>(availableObjStack.size());
}

PoolObject* Pool::Top() {
  DropDead();
  return availableObjStack.empty() ? nullptr : availableObjStack.back().get();
}

PoolObject* Pool::Pop() {
  PoolObject* po = Top();
  if (po) availableObjStack.pop_back();
  return po;
}

void Pool::DropDead() {
  std::erase_if(availableObjStack, [](const Ref<PoolObject>& r) { return r.get() == nullptr; });
}

}  // namespace QorUtils
