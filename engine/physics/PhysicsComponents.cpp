/*
 * Registers the physics module's four component types with the engine's type registry, one macro
 * line for each.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
  ENGINE_REGISTER_COMPONENT(BoxCollider);
  ENGINE_REGISTER_COMPONENT(CharacterController);
  ENGINE_REGISTER_COMPONENT(Rigidbody);
  ENGINE_REGISTER_COMPONENT(SphereCollider);
}

}  // namespace engine
