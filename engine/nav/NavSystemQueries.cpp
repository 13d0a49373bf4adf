/*
 * Answers read-only questions about the navigation mesh: the nearest point on it, a path between
 * two points, and line segments for drawing it. Both point queries reset their result first, then
 * snap positions to polygons with world_->Nearest, so a failed snap leaves the default result.
 * Without a world they return false and DebugLines adds nothing.
 */
#include <DetourCommon.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavSystemSupport.h"

namespace engine {

using namespace navsys;

// ---------------------------------------------------------------- queries

bool NavSystem::SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!world_ || !Finite(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
  const Vector3 size = world_->boundsMax - world_->boundsMin;
  // The search box keeps a minimum reach of 1 mm so that a maxDistance of 0 still has some volume
  // to search.
  const float reach = std::max(maxDistance, 1e-3f);
  const Vector3 ext(std::min(reach, size.x), std::min(reach, size.y + reach), std::min(reach, size.z));
  dtPolyRef ref = 0;
  Vector3 point;
  if (!world_->Nearest(position, ext, ref, point)) return false;
  const float d = (point - position).magnitude();
  // The search volume is a box, not a sphere: with maxDistance 5, a point offset by (4, 0, 4) can
  // be found but lies 5.66 away and is rejected.
  if (d > maxDistance) return false;
  hit.position = point;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavSystem::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const {
  path = NavMeshPath{};
  if (!world_ || !Finite(source) || !Finite(target)) return false;
  const Vector3 snap(kTargetSnap, kTargetSnap, kTargetSnap);
  dtPolyRef from = 0, to = 0;
  Vector3 a, b;
  if (!world_->Nearest(source, snap, from, a) || !world_->Nearest(target, snap, to, b)) return false;
  // Unconnected islands are rejected here, before findPath spends its search nodes on a target it
  // cannot reach.
  if (world_->Island(from) != world_->Island(to)) return false;
  constexpr int kMaxPolys = 2048;
  std::vector<dtPolyRef> polys(kMaxPolys);
  int np = 0;
  // Passing &a.x relies on Vector3 storing x, y and z as consecutive floats. findPath can succeed
  // without reaching the target; the last polygon then differs from `to`.
  const dtStatus st = world_->query->findPath(from, to, &a.x, &b.x, &world_->filter, polys.data(), &np, kMaxPolys);
  if (dtStatusFailed(st) || np == 0) return false;
  std::vector<float> straight(kMaxStraight * 3);
  int n = 0;
  const Vector3 end = polys[static_cast<size_t>(np) - 1] == to ? b : a;
  world_->query->findStraightPath(&a.x, &end.x, polys.data(), np, straight.data(), nullptr, nullptr, &n, kMaxStraight);
  for (int i = 0; i < n; ++i) path.corners.push_back(ToVec(&straight[static_cast<size_t>(i) * 3]));
  path.status =
      polys[static_cast<size_t>(np) - 1] == to ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  // A partial path returns false but keeps its corners and PathPartial status, so callers can tell
  // it from no path at all.
  return path.status == NavMeshPathStatus::PathComplete;
}

// ---------------------------------------------------------------- debug view

void NavSystem::DebugLines(std::vector<NavDebugLine>& out) const {
  if (!world_) return;
  const Color boundary(0.9f, 0.3f, 0.2f, 1.0f), inner(0.2f, 0.5f, 0.9f, 0.5f), route(1.0f, 0.9f, 0.2f, 1.0f);
  const Vector3 lift(0.0f, 0.05f, 0.0f);
  // The const pointer selects Detour's public getTile overload; the non-const one is private.
  const dtNavMesh* m = world_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p) {
      const dtPoly& poly = t->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      for (int j = 0; j < poly.vertCount; ++j) {
        // neis holds 0 for an outer edge, or the neighbour's index plus one: polygon 3 bordering
        // polygon 1 reads 2, and 2 - 1 < 3 skips it. Edges on a tile border carry DT_EXT_LINK
        // instead and are not skipped.
        const unsigned short nei = poly.neis[j];
        // Shared inner edges once, from the lower-numbered side.
        if (nei && !(nei & DT_EXT_LINK) && nei - 1 < p) continue;
        const Vector3 a = ToVec(&t->verts[poly.verts[j] * 3]) + lift;
        const Vector3 b = ToVec(&t->verts[poly.verts[(j + 1) % poly.vertCount] * 3]) + lift;
        out.push_back({a, b, nei ? inner : boundary});
      }
    }
  }
  if (!crowd_) return;
  for (const NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
    Vector3 prev = ToVec(ag->npos) + lift;
    // The crowd keeps only the next few corners, so this draws the near part of the route.
    for (int c = 0; c < ag->ncorners; ++c) {
      const Vector3 next = ToVec(&ag->cornerVerts[c * 3]) + lift;
      out.push_back({prev, next, route});
      prev = next;
    }
  }
}

}  // namespace engine
