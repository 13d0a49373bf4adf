/*
 * Keeps idle copies of a template in a last-in, first-out stack and makes a new copy when the
 * stack is empty. Init has to come before Awake, which settles the template and fills the stack.
 * Get pops or makes an object, Put switches it off and pushes it back, and both the delayed Put
 * and PutAll end in that same Put. Copies destroyed elsewhere stay stacked until DropDead removes
 * them, so Get and availableCount call it first.
 */
#include "game/world/BhvEasyPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

ENGINE_COMPONENT(BhvEasyPool);

namespace {
bool Alive(const GameObject* go) { return go && !go->isDestroying(); }
}  // namespace

void BhvEasyPool::Init(GameObject* clone, int cacheSize) {
  cloneObject = clone;
  initCacheSize = cacheSize;
}

void BhvEasyPool::Awake() {
  Transform* node = transform();
  if (!cloneObject && node->childCount() > 0) {
    GameObject* first = node->GetChild(0)->gameObject();
    first->SetActive(false);
    cloneObject = first;
  }
  // With the template as the single child and a size of 5, 5 >= 1 holds and 5 copies are made; a
  // node with more children than initCacheSize gets none.
  if (initCacheSize > 0 && initCacheSize >= node->childCount()) {
    for (int i = 0; i < initCacheSize; ++i)
      if (GameObject* copy = MakeCopy()) Put(copy);
  }
}

void BhvEasyPool::OnDestroy() { stack.clear(); }

GameObject* BhvEasyPool::MakeCopy() {
  GameObject* templ = cloneObject.get();
  if (!Alive(templ)) return nullptr;
  GameObject* copy = Instantiate(templ, transform());
  cacheCount = transform()->childCount();
  return copy;
}

void BhvEasyPool::DropDead() {
  std::erase_if(stack, [](const Ref<GameObject>& r) { return !Alive(r.get()); });
}

int BhvEasyPool::availableCount() {
  DropDead();
  return static_cast<int>(stack.size());
}

GameObject* BhvEasyPool::Get() {
  DropDead();
  GameObject* obj = nullptr;
  if (!stack.empty()) {
    obj = stack.back().get();
    stack.pop_back();
  } else {
    obj = MakeCopy();
  }
  if (!obj) return nullptr;
  obj->SetActive(true);
  Transform* t = obj->transform();
  if (t->parent() != transform()) t->SetParent(transform(), false);
  if (const GameObject* templ = cloneObject.get()) {
    const Transform* tt = templ->transform();
    t->set_localScale(tt->localScale());
    t->set_rotation(tt->rotation());
    t->set_position(tt->position());
  }
  // Told last, so a listener finds the object active, parented and at the template's pose.
  for (auto* r : obj->GetComponents<IPoolRecycle>()) r->OnRecycleGet();
  return obj;
}

void BhvEasyPool::Put(GameObject* obj) {
  if (!Alive(obj) || obj == cloneObject.get()) return;
  for (auto* r : obj->GetComponents<IPoolRecycle>()) r->OnRecyclePut();
  obj->SetActive(false);
  Transform* t = obj->transform();
  if (t->parent() != transform()) t->SetParent(transform(), false);
  // A second Put of the same object must not stack it again, or two later Get calls would hand out
  // one object twice.
  const bool stacked = std::any_of(stack.begin(), stack.end(), [&](const Ref<GameObject>& r) { return r == obj; });
  if (!stacked) stack.emplace_back(obj);
  cacheCount = transform()->childCount();
}

Routine BhvEasyPool::PutLater(Ref<GameObject> obj, float time) {
  co_await WaitForSeconds{time};
  Put(obj.get());
}

void BhvEasyPool::Put(GameObject* obj, float time) {
  if (time <= 0.0f) {
    Put(obj);
    return;
  }
  // A Ref crosses the wait because the object may be destroyed before the time is up; Put then
  // ignores it.
  StartRoutine(PutLater(Ref<GameObject>(obj), time));
}

void BhvEasyPool::PutAll() {
  // Put reparents nothing here (all are children already) but deactivates; walk a snapshot.
  std::vector<GameObject*> active;
  for (Transform* c : transform()->children())
    if (c->gameObject()->activeSelf()) active.push_back(c->gameObject());
  for (GameObject* go : active) Put(go);
}
