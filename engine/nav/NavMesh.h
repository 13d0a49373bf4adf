#pragma once
#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

namespace engine {

/// Queries on the current scene's navigation mesh (the engine's NavSystem).
class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  /// Finds the nearest mesh point within `maxDistance` metres of `position`; false (hit.hit
  /// false, distance infinite) when there is none, no mesh, or the input is not finite.
  static bool SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit, int areaMask = AllAreas);
  /// Plans a path between the nearest mesh points of `source` and `target`; false when either
  /// is off the mesh or they are not connected (path.status says which).
  static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path, int areaMask = AllAreas);
};

}  // namespace engine
