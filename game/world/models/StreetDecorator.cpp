#include "game/world/models/StreetDecorator.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Vector3;
using Prop = PropModelBuilder::Prop;

namespace {

// A small deterministic hash: decorations must not depend on the engine's random state.
uint32_t Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

struct Clearance {
  const std::vector<GroundRect>& buildings;
  std::vector<GroundRect> paved;  // roads and crossings with their sidewalks

  bool OffBuildings(float x, float z, float r) const {
    for (const GroundRect& b : buildings)
      if (b.Contains(x, z, r + 0.3f)) return false;
    return true;
  }
  bool OffPaving(float x, float z, float r) const {
    for (const GroundRect& p : paved)
      if (p.Contains(x, z, r)) return false;
    return true;
  }
};

// Inside the octagon of apothem `a` whose faces are square to the axes, `r` metres clear of its edge.
bool OnIsland(float x, float z, float r, float a) {
  const float in = a - r;
  return std::fabs(x) <= in && std::fabs(z) <= in && std::fabs(x) + std::fabs(z) <= in * std::sqrt(2.0f);
}

// Yaw that turns a prop's front (-z) toward `dir`.
float Facing(const Vector3& dir) { return std::atan2(-dir.x, -dir.z) * engine::Mathf::Rad2Deg; }

}  // namespace

std::vector<PropPlacement> StreetDecorator::Place(const StreetPlan& plan,
                                                  const std::vector<GroundRect>& buildings) const {
  std::vector<PropPlacement> out;
  Clearance clear{buildings, {}};
  const float s = plan.sidewalkMetres;
  auto grow = [s](GroundRect r) { return GroundRect{r.x0 - s, r.z0 - s, r.x1 + s, r.z1 + s}; };
  for (const auto& road : plan.roads) clear.paved.push_back(grow(plan.RoadRect(road)));
  for (int i = 0; i < static_cast<int>(plan.crossings.size()); ++i) clear.paved.push_back(grow(plan.CrossingRect(i)));

  auto tryPut = [&](Prop p, const Vector3& at, float yaw, bool onSidewalk) {
    const float r = PropModelBuilder::Radius(p);
    if (!clear.OffBuildings(at.x, at.z, r)) return false;
    // Streets run on to the water at the coast; their corner bushes must not stand in the sea.
    if (shoreApothem > 0.0f && !OnIsland(at.x, at.z, r, shoreApothem)) return false;
    if (!onSidewalk && !clear.OffPaving(at.x, at.z, r)) return false;
    out.push_back({p, at, yaw});
    return true;
  };

  // Along the roads: a lamp at the curb, then a tree behind the sidewalk, sometimes with a bench.
  for (size_t ri = 0; ri < plan.roads.size(); ++ri) {
    const auto& road = plan.roads[ri];
    const GroundRect r = plan.RoadRect(road);
    const bool alongZ = plan.AlongZ(road);
    const float u0 = alongZ ? r.z0 : r.x0, u1 = alongZ ? r.z1 : r.x1;
    const float length = u1 - u0;
    if (length < spacingMetres * 0.8f) continue;
    const int slots = std::max(1, static_cast<int>(length / spacingMetres));
    const float step = length / static_cast<float>(slots);
    for (int side = 0; side < 2; ++side) {
      const float edge = alongZ ? (side == 0 ? r.x0 : r.x1) : (side == 0 ? r.z0 : r.z1);
      const float outward = side == 0 ? -1.0f : 1.0f;
      const Vector3 toRoad = alongZ ? Vector3(-outward, 0, 0) : Vector3(0, 0, -outward);
      auto at = [&](float u, float v) { return alongZ ? Vector3(v, 0, u) : Vector3(u, 0, v); };
      for (int k = 0; k < slots; ++k) {
        const float u = u0 + step * (static_cast<float>(k) + 0.5f);
        const uint32_t h = Hash(seed, static_cast<uint32_t>(ri * 977 + side * 131 + k));
        if ((k + side) % 2 == 0) {
          tryPut(Prop::Lamp, at(u, edge + outward * 0.55f), Facing(toRoad), true);
          continue;
        }
        const Prop tree = (h & 1) ? Prop::RoundTree : Prop::PineTree;
        const bool planted = tryPut(tree, at(u, edge + outward * (s + 1.6f)), Unit(h) * 360.0f, false);
        if (planted && (h >> 3) % 3 == 0)
          tryPut(Prop::Bench, at(u + 2.0f, edge + outward * (s - 0.6f)), Facing(toRoad), true);
      }
    }
  }

  // Bushes on the grass at the outer corners of the crossings' sidewalks.
  for (int i = 0; i < static_cast<int>(plan.crossings.size()); ++i) {
    const GroundRect c = plan.CrossingRect(i);
    const float d = s + 1.0f;
    const Vector3 corners[4] = {
        {c.x0 - d, 0, c.z0 - d}, {c.x1 + d, 0, c.z0 - d}, {c.x0 - d, 0, c.z1 + d}, {c.x1 + d, 0, c.z1 + d}};
    for (int k = 0; k < 4; ++k)
      tryPut(Prop::Bush, corners[k], Unit(Hash(seed + 7, static_cast<uint32_t>(i * 4 + k))) * 360.0f, false);
  }

  // A sprinkle of trees on open grass: courtyards, the coast, the gaps between houses.
  if (islandApothem > 0.0f) {
    const float reach = islandApothem - 5.0f;
    const float diag = reach * std::sqrt(2.0f) - 4.0f;  // stay inside the octagon's cut corners
    int n = 0;
    for (float z = -reach; z <= reach; z += openGridMetres)
      for (float x = -reach; x <= reach; x += openGridMetres, ++n) {
        const uint32_t h = Hash(seed + 31, static_cast<uint32_t>(n));
        if (Unit(h) > openTreeChance || std::fabs(x) + std::fabs(z) > diag) continue;
        const float jx = (Unit(h >> 4) - 0.5f) * openGridMetres * 0.6f,
                    jz = (Unit(h >> 9) - 0.5f) * openGridMetres * 0.6f;
        const Vector3 p(x + jx, 0, z + jz);
        if (!clear.OffBuildings(p.x, p.z, 1.5f) || !clear.OffPaving(p.x, p.z, 1.5f)) continue;
        const Prop prop = (h >> 20) % 4 == 0 ? Prop::Bush : ((h >> 22) & 1 ? Prop::RoundTree : Prop::PineTree);
        out.push_back({prop, p, Unit(h >> 2) * 360.0f});
      }
  }
  return out;
}
