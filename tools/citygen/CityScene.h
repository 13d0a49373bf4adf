#pragma once
// Turns the layout into scene objects, builds the road graph through the engine's physics and
// writes the match scene.
#include <string>

#include "engine/core/Reflection.h"
#include "tools/citygen/CityLayout.h"

namespace citygen {

/// The city's scene nodes (loader format): ground, crossings, car markers, buildings, walls,
/// sea, ring root, and "Managers" holding the road graph's PathManager (its points still empty).
engine::Json CityNodes(const CityLayout& city, const CityConfig& config);

/// Loads the city into a fresh engine with physics, runs PathManager::GeneratePath and returns
/// the saved node tree. Fails (false, `error` set) when the graph the rays found is not the
/// street plan of the layout.
bool BuildCityScene(const CityLayout& city, const CityConfig& config, engine::OrderedJson& saved, std::string& error);

/// The hand-written scene `base` with the generated roots after its own; a generated root named
/// like a base root (the "Managers") adds its children to that root instead.
engine::OrderedJson MergeScenes(const engine::OrderedJson& base, const engine::OrderedJson& city);

/// The scene as text: two-space indents, short number arrays on one line, numbers to a millimetre.
std::string SceneText(const engine::OrderedJson& scene);

}  // namespace citygen
