#pragma once
// The street plan the city's road visuals are built from: crossings with their box sizes and the
// straight roads between them, as plain data on the ground plane (x east, z north, metres).
#include <vector>

#include "engine/math/Vector3.h"

/// A rectangle on the ground, x0 < x1 and z0 < z1.
struct GroundRect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool Contains(float x, float z, float margin = 0.0f) const {
    return x > x0 - margin && x < x1 + margin && z > z0 - margin && z < z1 + margin;
  }
};

/// Crossings and the roads joining them.
class StreetPlan {
 public:
  struct Crossing {
    engine::Vector3 position;      // centre on the ground
    float sizeX = 10, sizeZ = 10;  // the crossing's box: the widths of its street along z and along x
  };
  struct Road {
    int from = 0, to = 0;  // crossing indices; the road runs along the axis they share
  };

  std::vector<Crossing> crossings;
  std::vector<Road> roads;
  float sidewalkMetres = 2.5f;

  /// Neighbours of every crossing found as the road graph finds them: along each world axis, the
  /// nearest crossing whose box the axis line from this one passes through, within `reachMetres`.
  /// Fills `roads` (each pair once).
  void ConnectAlongAxes(float reachMetres);
  /// True when the road runs along z.
  bool AlongZ(const Road& road) const;
  /// The road's paved strip between the two crossing boxes.
  GroundRect RoadRect(const Road& road) const;
  /// The crossing's paved square.
  GroundRect CrossingRect(int crossing) const;
  /// Which of a crossing's four sides (+z, +x, -z, -x) a road leaves from.
  std::vector<bool> OpenSides(int crossing) const;
};
