/*
 * Registers the walkable ground component with the engine's type registry.
 */
#include "engine/nav/NavMeshGround.h"

#include "engine/core/TypeRegistry.h"

namespace engine {
ENGINE_COMPONENT(NavMeshGround);
}  // namespace engine
