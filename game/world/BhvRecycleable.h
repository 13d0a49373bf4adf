#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class BhvEasyPool;

/// Returns its object to a pool on request, or destroys it when it belongs to none.
class BhvRecycleable : public engine::Behaviour {
 public:
  engine::Ref<BhvEasyPool> easyPool;  // unset: the nearest pool above the object, found on creation

  void SetPool(BhvEasyPool* pool);
  /// Back to the pool, or destroyed without one. Also a named message ("OnRecycle").
  void OnRecycle();

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("easyPool", easyPool);
  }
};
