/*
 * Derives roads from crossing positions and sizes, then answers questions about the resulting
 * strips. Roads store indices into `crossings`, so reordering or removing crossings calls for
 * connecting again before the other methods are used. AlongZ decides the axis for both RoadRect
 * and OpenSides, which keeps strips and open sides in agreement.
 */
#include "game/world/models/StreetPlan.h"

#include <algorithm>
#include <cmath>

void StreetPlan::ConnectAlongAxes(float reach) {
  roads.clear();
  const int n = static_cast<int>(crossings.size());
  // Only +z and +x from each crossing, so every road is found once.
  for (int i = 0; i < n; ++i) {
    for (int axis = 0; axis < 2; ++axis) {
      int best = -1;
      float bestDist = reach;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        const engine::Vector3 d = crossings[j].position - crossings[i].position;
        const float along = axis == 0 ? d.z : d.x;
        const float across = axis == 0 ? d.x : d.z;
        const float half = (axis == 0 ? crossings[j].sizeX : crossings[j].sizeZ) * 0.5f;
        // Tests the sideways offset against half the other crossing's box: 3 m off passes for a 10
        // m box, 6 m does not. Distances must be below the reach, and on a tie the lower index
        // stays.
        if (along <= 0.0f || std::fabs(across) > half || along >= bestDist) continue;
        best = j;
        bestDist = along;
      }
      if (best >= 0) roads.push_back({i, best});
    }
  }
}

bool StreetPlan::AlongZ(const Road& r) const {
  const engine::Vector3 d = crossings[r.to].position - crossings[r.from].position;
  return std::fabs(d.z) >= std::fabs(d.x);
}

GroundRect StreetPlan::CrossingRect(int i) const {
  const Crossing& c = crossings[i];
  return {c.position.x - c.sizeX * 0.5f, c.position.z - c.sizeZ * 0.5f, c.position.x + c.sizeX * 0.5f,
          c.position.z + c.sizeZ * 0.5f};
}

GroundRect StreetPlan::RoadRect(const Road& r) const {
  const GroundRect a = CrossingRect(r.from), b = CrossingRect(r.to);
  const Crossing &ca = crossings[r.from], &cb = crossings[r.to];
  if (AlongZ(r)) {
    // Takes the narrower crossing's width, centred between the two.
    const float half = std::min(ca.sizeX, cb.sizeX) * 0.5f, x = (ca.position.x + cb.position.x) * 0.5f;
    // Min and max find the facing edges whichever end is `from`: boxes at -5..5 and 35..45 give 5
    // to 35. The boxes must not overlap along the road, or the ends would cross.
    return {x - half, std::min(a.z1, b.z1), x + half, std::max(a.z0, b.z0)};
  }
  const float half = std::min(ca.sizeZ, cb.sizeZ) * 0.5f, z = (ca.position.z + cb.position.z) * 0.5f;
  return {std::min(a.x1, b.x1), z - half, std::max(a.x0, b.x0), z + half};
}

std::vector<bool> StreetPlan::OpenSides(int i) const {
  std::vector<bool> open(4, false);
  for (const Road& r : roads) {
    if (r.from != i && r.to != i) continue;
    const int other = r.from == i ? r.to : r.from;
    const engine::Vector3 d = crossings[other].position - crossings[i].position;
    if (AlongZ(r))
      open[d.z > 0 ? 0 : 2] = true;
    else
      open[d.x > 0 ? 1 : 3] = true;
  }
  return open;
}
