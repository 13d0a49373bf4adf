/*
 * Names each nav component type to register, so that one call covers them.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterNavComponents() {
  ENGINE_REGISTER_COMPONENT(NavMeshAgent);
  ENGINE_REGISTER_COMPONENT(NavMeshGround);
  ENGINE_REGISTER_COMPONENT(NavMeshObstacle);
}

}  // namespace engine
