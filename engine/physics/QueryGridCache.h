#pragma once
// The grids behind small overlap queries, kept as current as they are worth: both are rebuilt on
// the first query after a step, and again after a collider changed between steps, but only once
// per step; past that the tree answers. Static colliders (buildings, mostly large) have a grid of
// their own, rebuilt only when one changes and patched in place when one only moved.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/QueryGrid.h"

namespace engine {

struct ColliderLink;

class QueryGridCache {
 public:
  using Links = std::vector<std::unique_ptr<ColliderLink>>;

  /// A fixture came or went: both grids are out of date.
  void FixtureChanged(const ColliderLink& l) {
    bodiesStale_ = true;
    StaticChanged(l);
  }
  /// A collider's shape or layer changed; only a static one's matters beyond the next step.
  void StaticChanged(const ColliderLink& l);
  /// A static collider only moved (a building shaking).
  void StaticMoved(ColliderLink* l);
  /// A body was placed outside the step.
  void BodyPlaced() { bodiesStale_ = true; }
  /// The step moved the bodies: the next query may rebuild again.
  void Stepped() {
    bodiesStale_ = true;
    builtSinceStep_ = false;
  }

  /// True when the grids may answer a query of `radius` now (rebuilding them if that is worth it).
  bool Ready(float radius, const Links& colliders);
  /// Brings both grids up to date now.
  void Rebuild(const Links& colliders);
  /// Appends the shapes within `radius` of (x, z) passing the filter, from both grids.
  void Overlap(float x, float z, float radius, uint32_t mask, bool ignoreTriggers,
               std::vector<QueryGrid::Hit>& out) const {
    statics_.Overlap(x, z, radius, mask, ignoreTriggers, out);
    bodies_.Overlap(x, z, radius, mask, ignoreTriggers, out);
  }

  /// The static colliders' grid, brought up to date if a static changed.
  const QueryGrid& Statics(const Links& colliders);
  /// The grid of moving bodies as of now, whatever it costs: it alone holds the crowd members out
  /// of Box2D (bodies disabled, so its tree never finds them; see QueryGrid::Shape::member).
  const QueryGrid& Members(const Links& colliders);

 private:
  static constexpr size_t kMaxMovedStatics = 32;  // past this a rebuild is cheaper
  void PatchStatics();
  void Fill(const Links& colliders, bool statics);  // shapes_ from the static colliders or the others
  static QueryGrid::Shape ShapeOf(const ColliderLink& l);

  QueryGrid statics_, bodies_;
  std::vector<QueryGrid::Shape> shapes_;  // build scratch
  bool staticsStale_ = true;
  std::vector<ColliderLink*> movedStatics_;  // since the static grid was last built or patched; none while stale
  bool bodiesStale_ = true;
  bool builtSinceStep_ = false;
};

}  // namespace engine
