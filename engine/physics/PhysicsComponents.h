#pragma once

namespace engine {

/// Registers the component types of the physics module with the TypeRegistry; called by its Install,
/// safe to call again. A new component type of this module is added to the list in the .cpp.
void RegisterPhysicsComponents();

}  // namespace engine
