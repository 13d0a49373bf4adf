/*
 * Hands its object to the pool remembered at Awake or given by SetPool, and destroys the object
 * when there is no such pool.
 */
#include "game/world/BhvRecycleable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/BhvEasyPool.h"

using namespace engine;

ENGINE_COMPONENT(BhvRecycleable, OnRecycle);

void BhvRecycleable::Awake() {
  // A pool already assigned wins; otherwise the search starts at the parent, so one on the object
  // itself is not considered.
  if (easyPool) return;
  if (Transform* parent = transform()->parent()) easyPool = parent->gameObject()->GetComponentInParent<BhvEasyPool>();
}

void BhvRecycleable::SetPool(BhvEasyPool* pool) { easyPool = pool; }

void BhvRecycleable::OnRecycle() {
  if (BhvEasyPool* pool = easyPool.get()) {
    pool->Put(gameObject());
  } else {
    Object::Destroy(gameObject());
  }
}
