#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Result of a nearest-point query on the navigation mesh.
struct NavMeshHit {
  Vector3 position = Vector3::positiveInfinity;  // nearest point on the mesh
  Vector3 normal = Vector3::up;
  float distance = Mathf::Infinity;  // metres from the query point to `position`
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A computed path: the corners an agent would walk through, start and end included.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  /// Sum of the segment lengths in metres (infinite when there is no path).
  float length() const;
};

/// How hard an agent works to avoid its neighbours; higher costs more per frame.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

/// One world-space segment of the navigation debug view.
struct NavDebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

/// Tunables of the mesh build. Distances in metres; the defaults suit the city's people.
struct NavBuildSettings {
  float agentRadius = 0.5f;    // walls and buildings are kept this far from the walkable area
  float agentHeight = 2.0f;    // clearance needed under overhangs
  float agentMaxClimb = 0.4f;  // steps an agent walks up
  float cellSize = 0.3f;       // horizontal voxel size
  float cellHeight = 0.2f;     // vertical voxel size
  int tileSizeCells = 64;      // cells along one side of a tile
  float maxEdgeError = 1.3f;   // contour simplification, in metres
  int maxObstacles = 2048;     // run-time box obstacles (buildings and carving obstacles)
};

}  // namespace engine
