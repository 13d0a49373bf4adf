#pragma once
// The collection city's scene: the match city's buildings, by number, and a second, locked city.
#include <string>

#include "engine/core/Reflection.h"
#include "tools/citygen/CityLayout.h"

namespace citygen {

/// The second city of collect mode: a smaller island of its own, shown locked.
CityConfig SecondCityConfig();

/// The hand-written collection scene `base` with each city's "Buildings" and "CrossPoints" put
/// under the children "City0" and "City1" of its root "SceneRoot". `matchCity` and `secondCity`
/// are saved city scenes (BuildCityScene). Building i of city 0 is building i of the match, so
/// it keeps its name, place and box; the match's own building rules are left out, and city 0's
/// buildings get the collection city's BuildingManager. Fails when the base has no such cities.
bool BuildCollectScene(const engine::OrderedJson& base, const engine::OrderedJson& matchCity,
                       const engine::OrderedJson& secondCity, engine::OrderedJson& out, std::string& error);

}  // namespace citygen
