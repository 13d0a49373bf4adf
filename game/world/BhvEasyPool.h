#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

/// A stack of inactive copies of one template, kept below the pool's own node.
class BhvEasyPool : public engine::Behaviour {
 public:
  /// Implemented by components of a pooled object that want to hear when it is taken or returned.
  class IPoolRecycle {
   public:
    virtual ~IPoolRecycle() = default;
    virtual void OnRecycleGet() = 0;
    virtual void OnRecyclePut() = 0;
  };

  engine::Ref<engine::GameObject> cloneObject;  // unset: the pool node's first child
  std::vector<engine::Ref<engine::GameObject>> stack;
  int cacheCount = 0;     // children of the pool node, recounted whenever a copy is made or returned
  int initCacheSize = 5;  // copies made in advance

  /// Sets the template and the number of copies to make in advance (before the node is activated).
  void Init(engine::GameObject* clone, int cacheSize);
  /// An active copy below the pool node at the template's pose: an idle one or a new one.
  engine::GameObject* Get();
  /// Deactivates the object, parks it below the pool node and stacks it (once).
  void Put(engine::GameObject* obj);
  /// Returns the object after `time` seconds of game time.
  void Put(engine::GameObject* obj, float time);
  /// Returns every active child of the pool node.
  void PutAll();
  /// Idle copies that are still alive (copies destroyed elsewhere are forgotten).
  int availableCount();

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("cloneObject", cloneObject);
    v("initCacheSize", initCacheSize);
  }

 private:
  void DropDead();
  engine::GameObject* MakeCopy();
  engine::Routine PutLater(engine::Ref<engine::GameObject> obj, float time);
};
