#pragma once
// A uniform grid over the colliders as they stood after the last step, for small overlap queries.
// In a gathered crowd Box2D's tree walks through many overlapping fat boxes per query; here a
// query reads a handful of cells of compact records laid out cell by cell. The exact tests are
// the ones the tree path runs, on the same numbers, so both paths report the same hits.
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class QueryGrid {
 public:
  /// One collider's outline in world space, as the exact test reads it.
  struct Shape {
    float x = 0.0f, z = 0.0f;    // centre
    float hx = 0.0f, hz = 0.0f;  // box half extents; a circle's radius is `hx`
    float c = 1.0f, s = 0.0f;    // box rotation (cosine, sine)
    uint32_t layerBit = 0;       // 1 << layer, 0 when the layer is out of range
    int id = 0;                  // instance id, the tie-break
    Collider* collider = nullptr;
    bool box = false;
    bool trigger = false;
    bool member = false;  // a crowd member out of Box2D, which its tree never finds
  };
  struct Hit {
    float distance;
    int id;
    Collider* collider;
  };

  static constexpr float kCellSize = 2.0f;  // metres: a 1 m query reads about four cells
  /// Larger queries read too many cells to beat the tree.
  static constexpr float kMaxRadius = 2.0f * kCellSize;

  /// Replaces the contents; `shapes` is taken over (and left with the previous contents' storage).
  void Build(std::vector<Shape>& shapes);
  /// Moves the shape of `s.collider` to `s` in place, as a build would have placed it. False when
  /// that cannot be done in place (not in the grid, other cells, other kind or layer): the grid
  /// must then be built again.
  bool Move(const Shape& s);
  /// Appends every shape within `radius` of (x, z) that passes the filter, with its distance.
  /// `membersOnly`: only crowd members out of Box2D, for the tree's queries.
  void Overlap(float x, float z, float radius, uint32_t mask, bool ignoreTriggers, std::vector<Hit>& out,
               bool membersOnly = false) const;
  /// Calls `f(shape)` once for every shape passing the filter whose padded bounds meet the
  /// rectangle: candidates for a test of the caller's own.
  template <class F>
  void Visit(float lx, float lz, float hx, float hz, uint32_t mask, bool ignoreTriggers, bool membersOnly,
             F&& f) const {
    const auto meets = [&](uint32_t i) {
      const Box& b = boxes_[i];
      return !(hx < b.minX || lx > b.maxX || hz < b.minZ || lz > b.maxZ);
    };
    for (uint32_t i : wide_) {
      const Shape& s = shapes_[i];
      if ((s.layerBit & mask) != 0 && !(ignoreTriggers && s.trigger) && !(membersOnly && !s.member) && meets(i)) f(s);
    }
    ForEachEntry(lx, lz, hx, hz, mask, ignoreTriggers, membersOnly, [&](const Entry& e) {
      if (meets(e.ref & kIndexMask)) f(shapes_[e.ref & kIndexMask]);
    });
  }

 private:
  // What a query reads first: the cell it is filed under (buckets are shared by cells whose
  // hashes collide), the layer and enough to reject a shape by its bounding circle, so that the
  // neighbours a query filters out (a crowd's own members, mostly) never cost a look at their
  // shape. `ref` holds the shape's index and flags.
  struct Entry {
    int32_t cx, cz;
    float x, z, bound;
    uint32_t layerBit;
    uint32_t ref;
  };
  static constexpr uint32_t kBox = 1u << 31;
  static constexpr uint32_t kFirstColumn = 1u << 30;  // the shape's leftmost cell
  static constexpr uint32_t kFirstRow = 1u << 29;     // the shape's lowest cell
  static constexpr uint32_t kTrigger = 1u << 28;
  static constexpr uint32_t kMember = 1u << 27;
  static constexpr uint32_t kIndexMask = kMember - 1;
  // Shapes over more cells than this go to a list that every query tests, so that one huge
  // trigger area does not fill the buckets.
  static constexpr int kMaxShapeCells = 256;

  // The cells are unbounded (hashed into buckets), so the world may sprawl at no cost.
  static int Cell(float v) noexcept;
  uint32_t Bucket(int cx, int cz) const noexcept {
    return (static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u) >> shift_;
  }

  struct Box {
    float minX, minZ, maxX, maxZ;
  };
  struct Span {
    int x0, x1, z0, z1;
  };
  // Padded world bounds and cells of a shape, as Build files it; false when it is too wide for cells.
  static bool Place(const Shape& s, Box& box, Span& span);
  Entry EntryFor(uint32_t index, int cx, int cz) const;
  /// Calls `f(entry)` for every cell entry of the rectangle that passes the filter, each shape once.
  template <class F>
  void ForEachEntry(float lx, float lz, float hx, float hz, uint32_t mask, bool ignoreTriggers, bool membersOnly,
                    F&& f) const {
    if (entries_.empty()) return;
    const int x0 = Cell(lx), x1 = Cell(hx), z0 = Cell(lz), z1 = Cell(hz);
    for (int cz = z0; cz <= z1; ++cz)
      for (int cx = x0; cx <= x1; ++cx) {
        // A shape spanning several cells is reported from the first of them the rectangle reads.
        const uint32_t need = (cz == z0 ? 0u : kFirstRow) | (cx == x0 ? 0u : kFirstColumn);
        const uint32_t bucket = Bucket(cx, cz);
        for (uint32_t k = start_[bucket], end = start_[bucket + 1]; k < end; ++k) {
          const Entry& e = entries_[k];
          if (e.cx != cx || e.cz != cz || (e.ref & need) != need || (e.layerBit & mask) == 0 ||
              (ignoreTriggers && (e.ref & kTrigger)) || (membersOnly && !(e.ref & kMember)))
            continue;
          f(e);
        }
      }
  }

  std::vector<Shape> shapes_;
  std::vector<Box> boxes_;       // per shape, padded world bounds
  std::vector<Span> spans_;      // per shape, its cells; x0 > x1 for a wide shape
  std::vector<uint32_t> start_;  // per bucket: first entry; one extra at the end
  std::vector<Entry> entries_;
  std::vector<uint32_t> wide_;  // shape indices tested by every query
  int shift_ = 31;              // buckets: 1 << (32 - shift_)
};

}  // namespace engine
