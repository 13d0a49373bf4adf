#pragma once

namespace engine {

/// Registers the component types of the nav module with the TypeRegistry; called by its Install,
/// safe to call again. A new component type of this module is added to the list in the .cpp.
void RegisterNavComponents();

}  // namespace engine
