#include "engine/physics/QueryGrid.h"

#include <box2d/b2_math.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct Span {
  int x0, x1, z0, z1;  // x0 < 0: a wide shape
};
thread_local std::vector<Span> spans;  // build scratch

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

int QueryGrid::CellX(float v) const {
  return std::clamp(static_cast<int>(std::floor((v - originX_) * inv_)), 0, nx_ - 1);
}
int QueryGrid::CellZ(float v) const {
  return std::clamp(static_cast<int>(std::floor((v - originZ_) * inv_)), 0, nz_ - 1);
}

void QueryGrid::Build(std::vector<Shape>& shapes) {
  shapes_.swap(shapes);
  const size_t n = shapes_.size();
  boxes_.resize(n);
  spans.resize(n);
  wide_.clear();
  entries_.clear();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float minX = kInf, minZ = kInf, maxX = -kInf, maxZ = -kInf;
  for (size_t i = 0; i < n; ++i) {
    const Shape& s = shapes_[i];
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
    boxes_[i] = {s.x - ex, s.z - ez, s.x + ex, s.z + ez};
    if (ex > kWideExtent || ez > kWideExtent) {
      spans[i].x0 = -1;
      wide_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    spans[i].x0 = 0;
    minX = std::min(minX, boxes_[i].minX);
    minZ = std::min(minZ, boxes_[i].minZ);
    maxX = std::max(maxX, boxes_[i].maxX);
    maxZ = std::max(maxZ, boxes_[i].maxZ);
  }
  if (!(minX <= maxX)) {
    nx_ = nz_ = 0;
    start_.assign(1, 0);
    return;
  }
  originX_ = minX;
  originZ_ = minZ;
  maxX_ = maxX;
  maxZ_ = maxZ;
  // Spread-out worlds get coarser cells rather than a grid too big to clear every step.
  const float w = maxX - minX, h = maxZ - minZ;
  cell_ = kCellSize;
  while ((w / cell_ + 1.0f) * (h / cell_ + 1.0f) > static_cast<float>(kMaxCells)) cell_ *= 2.0f;
  inv_ = 1.0f / cell_;
  nx_ = static_cast<int>(w * inv_) + 1;
  nz_ = static_cast<int>(h * inv_) + 1;
  const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);

  start_.assign(cells + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    Span& sp = spans[i];
    if (sp.x0 < 0) continue;
    const Box& b = boxes_[i];
    sp = {CellX(b.minX), CellX(b.maxX), CellZ(b.minZ), CellZ(b.maxZ)};
    for (int z = sp.z0; z <= sp.z1; ++z)
      for (int x = sp.x0; x <= sp.x1; ++x) ++start_[static_cast<size_t>(z) * nx_ + x + 1];
  }
  for (size_t k = 1; k <= cells; ++k) start_[k] += start_[k - 1];
  fill_.assign(start_.begin(), start_.end() - 1);
  entries_.resize(start_[cells]);
  for (size_t i = 0; i < n; ++i) {
    const Span& sp = spans[i];
    if (sp.x0 < 0) continue;
    const Shape& s = shapes_[i];
    // A circle's bound is its radius, so that the bound test is the circle's exact test; a box's
    // is its half diagonal, padded, and only rejects.
    const float bound = s.box ? std::sqrt(s.hx * s.hx + s.hz * s.hz) * (1.0f + 1e-5f) + 1e-3f : s.hx;
    const uint32_t ref = static_cast<uint32_t>(i) | (s.box ? kBox : 0u);
    for (int z = sp.z0; z <= sp.z1; ++z)
      for (int x = sp.x0; x <= sp.x1; ++x) {
        const uint32_t flags = (x == sp.x0 ? kFirstColumn : 0u) | (z == sp.z0 ? kFirstRow : 0u);
        entries_[fill_[static_cast<size_t>(z) * nx_ + x]++] = {s.x, s.z, bound, ref | flags};
      }
  }
}

void QueryGrid::Overlap(float x, float z, float radius, uint32_t mask, bool ignoreTriggers,
                        std::vector<Hit>& out) const {
  auto accepts = [&](const Shape& s) { return (s.layerBit & mask) != 0 && !(ignoreTriggers && s.trigger); };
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
  if (nx_ == 0 || hx < originX_ || lx > maxX_ || hz < originZ_ || lz > maxZ_) return;
  const int x0 = CellX(lx), x1 = CellX(hx), z0 = CellZ(lz), z1 = CellZ(hz);
  for (int cz = z0; cz <= z1; ++cz) {
    for (int cx = x0; cx <= x1; ++cx) {
      // A shape spanning several cells is reported from the first of them the query reads.
      const uint32_t need = (cz == z0 ? 0u : kFirstRow) | (cx == x0 ? 0u : kFirstColumn);
      const size_t cell = static_cast<size_t>(cz) * nx_ + cx;
      for (uint32_t k = start_[cell], end = start_[cell + 1]; k < end; ++k) {
        const Entry& e = entries_[k];
        if ((e.ref & need) != need) continue;
        const float reach = radius + e.bound, sq = CircleSq(x, z, e.x, e.z);
        if (sq > reach * reach) continue;
        const Shape& s = shapes_[e.ref & kIndexMask];
        if (!accepts(s)) continue;
        float d;
        if (e.ref & kBox) {
          d = BoxDistance(s, x, z);
          if (d > radius) continue;
        } else {
          d = std::sqrt(sq) - s.hx;
        }
        out.push_back({std::max(d, 0.0f), s.id, s.collider});
      }
    }
  }
}

}  // namespace engine
