#include "engine/physics/QueryGrid.h"

#include <box2d/b2_math.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The tree path's exact tests, operation for operation: the two paths must agree to the bit on
// which shapes are hit and how far away they are.
inline float CircleSq(float x, float z, float cx, float cz) {
  const b2Vec2 d = b2Vec2(x, z) - b2Vec2(cx, cz);
  return d.LengthSquared();
}
inline float BoxDistance(const QueryGrid::Shape& s, float x, float z) {
  b2Rot rot;
  rot.s = s.s;
  rot.c = s.c;
  const b2Vec2 l = b2MulT(rot, b2Vec2(x, z) - b2Vec2(s.x, s.z));
  const float dx = std::max(std::fabs(l.x) - s.hx, 0.0f);
  const float dz = std::max(std::fabs(l.y) - s.hz, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

int QueryGrid::Cell(float v) noexcept {
  // Positions stay within a million metres, so this never clamps in a usable world. Rounds down
  // by hand: without SSE4.1 std::floor is a long sequence, and this runs for every shape per step.
  const float f = std::clamp(v * (1.0f / kCellSize), -1.0e9f, 1.0e9f);
  const int i = static_cast<int>(f);
  return i - (f < static_cast<float>(i) ? 1 : 0);
}

bool QueryGrid::Place(const Shape& s, Box& box, Span& span) {
  float ex = s.hx, ez = s.hx;
  if (s.box) {
    const float c = std::fabs(s.c), sn = std::fabs(s.s);
    ex = c * s.hx + sn * s.hz;
    ez = sn * s.hx + c * s.hz;
  }
  // Padded against rounding: whatever the exact test accepts must sit in every cell a query reads.
  const float pad = 1e-3f + 1e-6f * (std::fabs(s.x) + std::fabs(s.z) + ex + ez);
  ex += pad;
  ez += pad;
  box = {s.x - ex, s.z - ez, s.x + ex, s.z + ez};
  span = {Cell(box.minX), Cell(box.maxX), Cell(box.minZ), Cell(box.maxZ)};
  const int64_t cells = (int64_t{span.x1} - span.x0 + 1) * (int64_t{span.z1} - span.z0 + 1);
  if (cells <= kMaxShapeCells) return true;
  span.x0 = 1;
  span.x1 = 0;
  return false;
}

QueryGrid::Entry QueryGrid::EntryFor(uint32_t index, int cx, int cz) const {
  const Shape& s = shapes_[index];
  const Span& sp = spans_[index];
  // A circle's bound is its radius, so that the bound test is the circle's exact test; a box's
  // is its half diagonal, padded, and only rejects.
  const float bound = s.box ? std::sqrt(s.hx * s.hx + s.hz * s.hz) * (1.0f + 1e-5f) + 1e-3f : s.hx;
  const uint32_t flags = (s.box ? kBox : 0u) | (s.trigger ? kTrigger : 0u) | (s.member ? kMember : 0u) |
                         (cx == sp.x0 ? kFirstColumn : 0u) | (cz == sp.z0 ? kFirstRow : 0u);
  return {cx, cz, s.x, s.z, bound, s.layerBit, index | flags};
}

void QueryGrid::Build(std::vector<Shape>& shapes) {
  shapes_.swap(shapes);
  const size_t n = shapes_.size();
  boxes_.resize(n);
  spans_.resize(n);
  wide_.clear();
  size_t total = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!Place(shapes_[i], boxes_[i], spans_[i])) {
      wide_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    const Span& sp = spans_[i];
    total += static_cast<size_t>((int64_t{sp.x1} - sp.x0 + 1) * (int64_t{sp.z1} - sp.z0 + 1));
  }
  // About two buckets per entry keeps shared buckets rare.
  int bits = 1;
  while (bits < 28 && (size_t{1} << bits) < 2 * total) ++bits;
  shift_ = 32 - bits;
  const size_t buckets = size_t{1} << bits;
  start_.assign(buckets + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const Span& sp = spans_[i];
    for (int z = sp.z0; z <= sp.z1; ++z)
      for (int x = sp.x0; x <= sp.x1; ++x) ++start_[Bucket(x, z)];
  }
  // Each bucket's end; filling counts down to its start.
  for (size_t k = 1; k < buckets; ++k) start_[k] += start_[k - 1];
  start_[buckets] = static_cast<uint32_t>(total);
  entries_.resize(total);
  for (size_t i = 0; i < n; ++i) {
    const Span& sp = spans_[i];
    for (int z = sp.z0; z <= sp.z1; ++z)
      for (int x = sp.x0; x <= sp.x1; ++x) entries_[--start_[Bucket(x, z)]] = EntryFor(static_cast<uint32_t>(i), x, z);
  }
}

bool QueryGrid::Move(const Shape& s) {
  const auto it =
      std::find_if(shapes_.begin(), shapes_.end(), [&](const Shape& o) { return o.collider == s.collider; });
  if (it == shapes_.end()) return false;
  if (it->box != s.box || it->trigger != s.trigger || it->layerBit != s.layerBit || it->id != s.id || it->hx != s.hx ||
      it->hz != s.hz)
    return false;
  const auto index = static_cast<uint32_t>(it - shapes_.begin());
  Box box;
  Span span;
  const bool filed = Place(s, box, span);
  const Span& old = spans_[index];
  // A small shift (a building shaking) keeps the cells; anything more is a rebuild.
  const bool wasWide = old.x0 > old.x1;
  if (filed == wasWide) return false;
  if (filed && (span.x0 != old.x0 || span.x1 != old.x1 || span.z0 != old.z0 || span.z1 != old.z1)) return false;
  *it = s;
  boxes_[index] = box;
  if (!filed) {
    spans_[index] = span;
    return true;  // a wide shape has no entries
  }
  for (int z = span.z0; z <= span.z1; ++z)
    for (int x = span.x0; x <= span.x1; ++x) {
      const uint32_t bucket = Bucket(x, z);
      for (uint32_t k = start_[bucket], end = start_[bucket + 1]; k < end; ++k)
        if ((entries_[k].ref & kIndexMask) == index && entries_[k].cx == x && entries_[k].cz == z)
          entries_[k] = EntryFor(index, x, z);
    }
  return true;
}

void QueryGrid::Overlap(float x, float z, float radius, uint32_t mask, bool ignoreTriggers, std::vector<Hit>& out,
                        bool membersOnly) const {
  auto accepts = [&](const Shape& s) {
    return (s.layerBit & mask) != 0 && !(ignoreTriggers && s.trigger) && !(membersOnly && !s.member);
  };
  const float lx = x - radius, hx = x + radius, lz = z - radius, hz = z + radius;
  for (uint32_t i : wide_) {
    const Box& b = boxes_[i];
    const Shape& s = shapes_[i];
    if (hx < b.minX || lx > b.maxX || hz < b.minZ || lz > b.maxZ || !accepts(s)) continue;
    float d;
    if (s.box) {
      d = BoxDistance(s, x, z);
      if (d > radius) continue;
    } else {
      const float reach = radius + s.hx, sq = CircleSq(x, z, s.x, s.z);
      if (sq > reach * reach) continue;
      d = std::sqrt(sq) - s.hx;
    }
    out.push_back({std::max(d, 0.0f), s.id, s.collider});
  }
  ForEachEntry(lx, lz, hx, hz, mask, ignoreTriggers, membersOnly, [&](const Entry& e) {
    const float reach = radius + e.bound, sq = CircleSq(x, z, e.x, e.z);
    if (sq > reach * reach) return;
    const Shape& s = shapes_[e.ref & kIndexMask];
    float d;
    if (e.ref & kBox) {
      d = BoxDistance(s, x, z);
      if (d > radius) return;
    } else {
      d = std::sqrt(sq) - s.hx;
    }
    out.push_back({std::max(d, 0.0f), s.id, s.collider});
  });
}

}  // namespace engine
