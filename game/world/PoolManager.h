#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/utils/Pool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// A general registry of object pools keyed by resource path or template name, on an object of
/// its own that outlives scene loads.
class PoolManager : public engine::Behaviour {
 public:
  PoolManager() = default;
  PoolManager(const PoolManager&) = delete;

  std::map<std::string, std::unique_ptr<QorUtils::Pool>> poolDict;

  /// The manager, made on first use on an object named "[PoolManager]".
  static PoolManager* Instance();

  /// A pool of the template at the resource path `loadPath` (nothing if one exists).
  void InitPool(const std::string& loadPath, int size, QorUtils::PoolInflationType type);
  /// A pool of `templ`, keyed by its object name (nothing if one exists).
  void InitPool(engine::GameObject* templ, int size, QorUtils::PoolInflationType type);
  /// An object from the named pool, made first with `autoCreate` copies when `autoCreate` > 0;
  /// null without a pool.
  engine::GameObject* GetFromPool(const std::string& poolName, bool autoActive = true, int autoCreate = 0);
  /// Returns an object that carries a PoolObject to the pool it names.
  void PutToPool(engine::GameObject* go);
  void PutToPool(engine::Transform* t);

  void OnDestroy() override;

 private:
  static inline engine::Ref<PoolManager> mInstance;
};
