#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/utils/PoolObject.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace QorUtils {

enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

/// A stack of identical idle objects. The top idle object is the template of new copies, so
/// Get always leaves at least one behind.
class Pool {
 public:
  /// Without a template the pool stays empty and unnamed and Get returns nothing.
  Pool(const std::string& poolName, engine::GameObject* poolObjectTemplate, engine::Transform* rootPoolObj,
       int initialCount, PoolInflationType type);

  /// Deactivates, renames and parks the object under the pool's root.
  void Add(PoolObject* po);
  /// Adds `initialCount` copies of the top idle object.
  void Fill(int initialCount);
  /// An idle object (activated when asked), growing the pool first when fewer than 2 are idle.
  engine::GameObject* Get(bool autoActive = true);
  /// Returns an object; one of another pool is refused with an error line.
  void Put(PoolObject* po);

  const std::string& poolName() const { return poolName_; }
  int objectsInUse() const { return objectsInUse_; }
  /// Idle objects still alive.
  int availableCount();
  engine::GameObject* rootObj() const;

 private:
  PoolObject* Top();
  PoolObject* Pop();
  void DropDead();

  // Refs, not pointers: a pooled object destroyed by a scene load or by its user must not
  // leave a dangling entry behind.
  std::vector<engine::Ref<PoolObject>> availableObjStack;
  engine::Ref<engine::GameObject> rootObj_;
  PoolInflationType inflationType = PoolInflationType::INCREMENT;
  std::string poolName_;
  int objectsInUse_ = 0;
};

}  // namespace QorUtils
