#include "tools/citygen/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

namespace citygen {
namespace {

using engine::Vector3;

/// SplitMix64: a fixed, portable sequence, so the committed city is the same on every compiler.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  float Range(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }
  int Int(int lo, int hiExclusive) { return lo + static_cast<int>(Unit() * (hiExclusive - lo)); }
  bool Chance(float p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// Quarter metres are exact in binary, so the scene file shows plain numbers.
float Q(float metres) { return std::round(metres * 4.0f) * 0.25f; }

struct Grid {
  int n = 0;
  std::vector<StreetLine> alongZ;  // index k + n: constant x
  std::vector<StreetLine> alongX;  // index m + n: constant z

  static bool Spans(const StreetLine& l, int i) { return i >= l.spanFirst && i <= l.spanLast; }
  const StreetLine& V(int k) const { return alongZ[k + n]; }
  const StreetLine& H(int m) const { return alongX[m + n]; }
  bool Exists(int k, int m) const { return Spans(V(k), m) && Spans(H(m), k); }
  bool OnNetwork(int k, int m) const { return Spans(V(k), m) || Spans(H(m), k); }
};

std::vector<Crossing> BuildCrossings(const Grid& g, const CityConfig& c) {
  std::vector<Crossing> out;
  // North row first, west to east: the child order of the crossings.
  for (int m = g.n; m >= -g.n; --m)
    for (int k = -g.n; k <= g.n; ++k) {
      if (!g.Exists(k, m)) continue;
      Crossing x;
      x.k = k;
      x.m = m;
      x.position = Vector3(g.V(k).coordMetres, 0.0f, g.H(m).coordMetres);
      x.boxSizeMetres = Vector3(g.V(k).widthMetres, c.crossingHeightMetres, g.H(m).widthMetres);
      out.push_back(x);
    }
  auto find = [&](int k, int m) {
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i].k == k && out[i].m == m) return static_cast<int>(i);
    return -1;
  };
  for (Crossing& x : out) {
    // A street's crossings are joined by road between its first and last one, so the nearest
    // crossing along the street in each direction is the neighbour the rays will find.
    for (int m = x.m + 1; m <= g.n && x.neighbours[0] < 0; ++m) x.neighbours[0] = g.Exists(x.k, m) ? find(x.k, m) : -1;
    for (int k = x.k + 1; k <= g.n && x.neighbours[1] < 0; ++k) x.neighbours[1] = g.Exists(k, x.m) ? find(k, x.m) : -1;
    for (int m = x.m - 1; m >= -g.n && x.neighbours[2] < 0; --m) x.neighbours[2] = g.Exists(x.k, m) ? find(x.k, m) : -1;
    for (int k = x.k - 1; k >= -g.n && x.neighbours[3] < 0; --k) x.neighbours[3] = g.Exists(k, x.m) ? find(k, x.m) : -1;
  }
  return out;
}

// Streets must end at crossings, every street segment must be within reach of the rays, and
// the graph must hang together.
bool Valid(const Grid& g, const std::vector<Crossing>& xs, const CityConfig& c) {
  for (const auto* lines : {&g.alongZ, &g.alongX})
    for (const StreetLine& l : *lines) {
      const bool z = l.alongZ;
      if (!(z ? g.Exists(l.index, l.spanFirst) : g.Exists(l.spanFirst, l.index))) return false;
      if (!(z ? g.Exists(l.index, l.spanLast) : g.Exists(l.spanLast, l.index))) return false;
    }
  for (const Crossing& x : xs) {
    int count = 0;
    for (int slot = 0; slot < 4; ++slot) {
      const int n = x.neighbours[slot];
      if (n < 0) continue;
      ++count;
      const Crossing& o = xs[n];
      const bool alongZ = slot % 2 == 0;
      const float gap = alongZ ? std::fabs(o.position.z - x.position.z) - o.boxSizeMetres.z * 0.5f
                               : std::fabs(o.position.x - x.position.x) - o.boxSizeMetres.x * 0.5f;
      if (gap > c.neighbourRayMetres - 2.0f) return false;
    }
    if (count == 0) return false;
  }
  std::vector<bool> seen(xs.size(), false);
  std::deque<int> queue{0};
  seen[0] = true;
  size_t reached = 1;
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    for (int n : xs[i].neighbours)
      if (n >= 0 && !seen[n]) {
        seen[n] = true;
        ++reached;
        queue.push_back(n);
      }
  }
  return reached == xs.size();
}

Grid MakeStreets(const CityConfig& c, Rng& rng) {
  Grid g;
  g.n = c.linesPerSide;
  for (int axis = 0; axis < 2; ++axis) {
    auto& lines = axis == 0 ? g.alongZ : g.alongX;
    // The centre street and one street near the rim, on a side picked per axis, are avenues.
    const int avenueSide = rng.Chance(0.5f) ? g.n - 1 : -(g.n - 1);
    for (int i = -g.n; i <= g.n; ++i) {
      StreetLine l;
      l.alongZ = axis == 0;
      l.index = i;
      const float jitter = i == 0 ? 0.0f : rng.Range(-c.lineJitterMetres, c.lineJitterMetres);
      l.coordMetres = Q(i * c.lineSpacingMetres + jitter);
      l.avenue = i == 0 || i == avenueSide;
      l.widthMetres = l.avenue ? Q(rng.Range(c.avenueWidthMinMetres, c.avenueWidthMaxMetres))
                               : Q(rng.Range(c.streetWidthMinMetres, c.streetWidthMaxMetres));
      // The rim streets stop one street short of the corners, which gives the city its
      // octagonal outline inside the round boundary.
      const int reach = std::abs(i) == g.n ? g.n - 1 : g.n;
      l.spanFirst = -reach;
      l.spanLast = reach;
      lines.push_back(l);
    }
  }
  return g;
}

void ShortenStreets(Grid& g, const CityConfig& c, Rng& rng) {
  std::vector<StreetLine*> candidates;
  for (auto* lines : {&g.alongZ, &g.alongX})
    for (StreetLine& l : *lines)
      if (!l.avenue && std::abs(l.index) >= 1 && std::abs(l.index) < g.n) candidates.push_back(&l);
  for (size_t i = candidates.size(); i > 1; --i)
    std::swap(candidates[i - 1], candidates[rng.Int(0, static_cast<int>(i))]);
  int done = 0;
  for (StreetLine* l : candidates) {
    if (done >= c.shortenedStreets) break;
    const StreetLine before = *l;
    const int cut = rng.Int(1, 3);
    if (rng.Chance(0.5f))
      l->spanLast -= cut;
    else
      l->spanFirst += cut;
    if (Valid(g, BuildCrossings(g, c), c))
      ++done;
    else
      *l = before;
  }
}

// The centre avenues run on past the rim to a dead end at the coast, where cars drive into the
// sea. Each dead end is a crossing box beyond the coast, joined to the avenue's rim crossing. Only
// the centre ones: they meet the coast square on, and their dead ends lie too far apart for the
// road graph's rays to join them along the shore.
bool RunsToTheSea(const StreetLine& l) { return l.index == 0; }

void AddCoastEnds(std::vector<Crossing>& xs, const Grid& g, const CityConfig& c) {
  const float centre = c.coastMetres + c.coastEndDepthMetres * 0.5f;
  const size_t inland = xs.size();
  for (size_t i = 0; i < inland; ++i) {
    const int k = xs[i].k, m = xs[i].m;
    for (int slot = 0; slot < 4; ++slot) {
      const bool alongZ = slot % 2 == 0;
      const int sign = slot < 2 ? 1 : -1;
      const StreetLine& street = alongZ ? g.V(k) : g.H(m);
      const int rim = sign > 0 ? street.spanLast : street.spanFirst;
      if (!RunsToTheSea(street) || (alongZ ? m : k) != rim || std::abs(rim) != g.n) continue;
      Crossing end;
      end.k = alongZ ? k : sign * (g.n + 1);
      end.m = alongZ ? sign * (g.n + 1) : m;
      end.coastEnd = true;
      end.position =
          alongZ ? Vector3(street.coordMetres, 0.0f, sign * centre) : Vector3(sign * centre, 0.0f, street.coordMetres);
      end.boxSizeMetres = alongZ ? Vector3(street.widthMetres, c.crossingHeightMetres, c.coastEndDepthMetres)
                                 : Vector3(c.coastEndDepthMetres, c.crossingHeightMetres, street.widthMetres);
      end.neighbours[(slot + 2) % 4] = static_cast<int>(i);
      xs[i].neighbours[slot] = static_cast<int>(xs.size());
      xs.push_back(end);
    }
  }
}

bool IsCoastRoad(const std::vector<Crossing>& xs, int a, int b) { return xs[a].coastEnd || xs[b].coastEnd; }

void SetFlags(std::vector<Crossing>& xs, const Grid& g, const CityConfig& c, Rng& rng) {
  for (Crossing& x : xs) {
    x.edgePoint = x.coastEnd || std::abs(x.k) == g.n || std::abs(x.m) == g.n;
    // Nobody starts or appears at the water's edge.
    if (x.coastEnd) x.allowNpcGenerate = x.allowPlayerGenerate = false;
  }
  // No leader starts at the centre, where everyone would meet at once, nor at a few others.
  std::vector<int> starts;
  for (size_t i = 0; i < xs.size(); ++i) {
    int count = 0;
    for (int n : xs[i].neighbours) count += n >= 0;
    if (count >= 3) starts.push_back(static_cast<int>(i));
  }
  int off = 0;
  for (Crossing& x : xs)
    if (x.k == 0 && x.m == 0) {
      x.allowPlayerGenerate = false;
      ++off;
    }
  while (off < c.noLeaderStarts && !starts.empty()) {
    const int pick = rng.Int(0, static_cast<int>(starts.size()));
    Crossing& x = xs[starts[pick]];
    starts.erase(starts.begin() + pick);
    if (!x.allowPlayerGenerate) continue;
    x.allowPlayerGenerate = false;
    ++off;
  }
}

struct Rect {
  float x0, z0, x1, z1;
  float w() const { return x1 - x0; }
  float d() const { return z1 - z0; }
};

class BuildingPlacer {
 public:
  BuildingPlacer(const CityConfig& c, Rng& rng, float rimMetres, std::vector<Building>& out)
      : c_(c), rng_(rng), rim_(rimMetres), out_(out) {}

  /// Fills a block with one to four buildings; `maxLevel` caps the ring level (outskirts).
  void Block(const Rect& r, int maxLevel) {
    if (r.w() < 8.0f || r.d() < 8.0f) return;
    const int nx = r.w() > c_.lotSplitMetres ? 2 : 1;
    const int nz = r.d() > c_.lotSplitMetres ? 2 : 1;
    const float g = c_.lotGapMetres;
    const float lw = (r.w() - g * (nx - 1)) / nx, ld = (r.d() - g * (nz - 1)) / nz;
    std::vector<Rect> lots;
    for (int j = 0; j < nz; ++j)
      for (int i = 0; i < nx; ++i) {
        const float x0 = r.x0 + i * (lw + g), z0 = r.z0 + j * (ld + g);
        lots.push_back({x0, z0, x0 + lw, z0 + ld});
      }
    if (lots.size() > 1 && rng_.Chance(c_.lotMergeChance)) {
      if (lots.size() == 2) {
        lots = {{r.x0, r.z0, r.x1, r.z1}};
      } else {
        // Join one pair of neighbouring lots: a row (south or north) or a column (west or east).
        const int pair = rng_.Int(0, 4);
        const int a = pair == 0 ? 0 : pair == 1 ? 2 : pair == 2 ? 0 : 1;
        const int b = pair == 0 ? 1 : pair == 1 ? 3 : pair == 2 ? 2 : 3;
        Rect joined{std::min(lots[a].x0, lots[b].x0), std::min(lots[a].z0, lots[b].z0),
                    std::max(lots[a].x1, lots[b].x1), std::max(lots[a].z1, lots[b].z1)};
        lots.erase(lots.begin() + b);
        lots[a] = joined;
      }
    }
    for (const Rect& lot : lots) Place(lot, maxLevel);
  }

 private:
  void Place(const Rect& lot, int maxLevel) {
    const float s = c_.footprintShrinkMax;
    Rect f{lot.x0 + rng_.Range(0, s) * lot.w(), lot.z0 + rng_.Range(0, s) * lot.d(),
           lot.x1 - rng_.Range(0, s) * lot.w(), lot.z1 - rng_.Range(0, s) * lot.d()};
    f = {Q(f.x0), Q(f.z0), Q(f.x1), Q(f.z1)};
    const float cx = (f.x0 + f.x1) * 0.5f, cz = (f.z0 + f.z1) * 0.5f;
    // Inside the octagonal coast, with room to walk along it.
    const float reach = std::max({std::fabs(f.x0), std::fabs(f.x1), std::fabs(f.z0), std::fabs(f.z1)});
    const float diagonal = (std::max(std::fabs(f.x0), std::fabs(f.x1)) + std::max(std::fabs(f.z0), std::fabs(f.z1))) /
                           std::numbers::sqrt2_v<float>;
    if (std::max(reach, diagonal) > c_.coastMetres - 8.0f) return;

    const float r = std::sqrt(cx * cx + cz * cz) / rim_;
    int level = r < 0.3f ? 5 : r < 0.5f ? 4 : r < 0.7f ? 3 : r < 0.9f ? 2 : 1;
    if (rng_.Chance(c_.levelJitterChance)) level += rng_.Chance(0.5f) ? 1 : -1;
    level = std::clamp(level, 1, std::min(5, maxLevel));
    static const char* const kKinds[6][2] = {
        {"", ""},          {"House", "Cottage"},   {"Shop", "Apartment"}, {"Office", "Hotel"},
        {"Tower", "Bank"}, {"Skyscraper", "Spire"}};
    const float h = Q(c_.buildingHeightMetres[level] * (1.0f + rng_.Range(-c_.heightJitter, c_.heightJitter)));
    Building b;
    b.level = level;
    b.name = std::to_string(level) + "_" + kKinds[level][rng_.Int(0, 2)] + "_" + std::to_string(out_.size());
    b.position = Vector3(cx, 0.0f, cz);
    b.sizeMetres = Vector3(f.w(), h, f.d());
    out_.push_back(b);
  }

  const CityConfig& c_;
  Rng& rng_;
  float rim_;
  std::vector<Building>& out_;
};

void PlaceBuildings(const Grid& g, const CityConfig& c, Rng& rng, std::vector<Building>& out) {
  const int n = g.n;
  BuildingPlacer placer(c, rng, n * c.lineSpacingMetres, out);
  // The edge of a block along a street: the road's kerb plus the sidewalk where the street runs
  // past the block, the street line itself (half a lot gap) where it does not.
  auto edge = [&](const StreetLine& l, int from, int to) {
    const bool road = Grid::Spans(l, from) && Grid::Spans(l, to);
    return road ? l.widthMetres * 0.5f + c.sidewalkMetres : c.lotGapMetres * 0.5f;
  };
  for (int m = n - 1; m >= -n; --m)
    for (int k = -n; k < n; ++k) {
      if (!g.OnNetwork(k, m) || !g.OnNetwork(k + 1, m) || !g.OnNetwork(k, m + 1) || !g.OnNetwork(k + 1, m + 1))
        continue;
      Rect r{g.V(k).coordMetres + edge(g.V(k), m, m + 1), g.H(m).coordMetres + edge(g.H(m), k, k + 1),
             g.V(k + 1).coordMetres - edge(g.V(k + 1), m, m + 1), g.H(m + 1).coordMetres - edge(g.H(m + 1), k, k + 1)};
      placer.Block(r, 5);
    }
  // Low houses on the outer side of the rim streets, facing the city, leaving room for the
  // avenues that run on to the sea.
  auto beside = [&](const StreetLine& l) {
    return RunsToTheSea(l) ? l.widthMetres * 0.5f + c.sidewalkMetres : c.lotGapMetres * 0.5f;
  };
  for (int i = -(n - 1); i < n - 1; ++i) {
    const StreetLine &east = g.V(n), &west = g.V(-n), &north = g.H(n), &south = g.H(-n);
    const float z0 = g.H(i).coordMetres + beside(g.H(i)), z1 = g.H(i + 1).coordMetres - beside(g.H(i + 1));
    const float x0 = g.V(i).coordMetres + beside(g.V(i)), x1 = g.V(i + 1).coordMetres - beside(g.V(i + 1));
    const float e = east.coordMetres + east.widthMetres * 0.5f + c.sidewalkMetres;
    const float w = west.coordMetres - west.widthMetres * 0.5f - c.sidewalkMetres;
    const float no = north.coordMetres + north.widthMetres * 0.5f + c.sidewalkMetres;
    const float so = south.coordMetres - south.widthMetres * 0.5f - c.sidewalkMetres;
    placer.Block({e, z0, e + c.outerHouseDepthMetres, z1}, 1);
    placer.Block({w - c.outerHouseDepthMetres, z0, w, z1}, 1);
    placer.Block({x0, no, x1, no + c.outerHouseDepthMetres}, 1);
    placer.Block({x0, so - c.outerHouseDepthMetres, x1, so}, 1);
  }
}

void PlaceCarMarkers(const std::vector<Crossing>& xs, const CityConfig& c, std::vector<CarMarker>& out) {
  // One marker halfway along every street segment long enough for a car to start on; only the
  // +z and +x neighbours, so each segment is counted once. None on a road to the sea: a car
  // starting there would be gone at once.
  for (size_t i = 0; i < xs.size(); ++i)
    for (int slot : {0, 1}) {
      const Crossing& x = xs[i];
      const int n = x.neighbours[slot];
      if (n < 0 || IsCoastRoad(xs, static_cast<int>(i), n)) continue;
      const Crossing& o = xs[n];
      const bool alongZ = slot == 0;
      const float clear = alongZ ? (o.position.z - x.position.z) - (x.boxSizeMetres.z + o.boxSizeMetres.z) * 0.5f
                                 : (o.position.x - x.position.x) - (x.boxSizeMetres.x + o.boxSizeMetres.x) * 0.5f;
      if (clear < c.carMarkerMinSegmentMetres) continue;
      CarMarker marker;
      marker.position = Vector3(Q((x.position.x + o.position.x) * 0.5f), 0.0f, Q((x.position.z + o.position.z) * 0.5f));
      marker.yawDegrees = alongZ ? 0.0f : 90.0f;
      out.push_back(marker);
    }
}

// An octagonal band of boxes whose inner faces lie `inner` metres from the centre; a positive
// yaw turns +z toward +x, so a box's local z is its outward normal.
std::vector<GroundBox> Octagon(float inner, float depth, float height) {
  const float tan = std::tan(std::numbers::pi_v<float> / 8.0f);
  std::vector<GroundBox> out;
  for (int i = 0; i < 8; ++i) {
    const float yaw = 45.0f * i;
    const float rad = yaw * std::numbers::pi_v<float> / 180.0f;
    const Vector3 outward(std::sin(rad), 0.0f, std::cos(rad));
    GroundBox box;
    box.yawDegrees = yaw;
    box.position = outward * (inner + depth * 0.5f);
    // Long enough to close the corner with the next side.
    box.sizeMetres = Vector3(Q(2.0f * (inner + depth) * tan + depth), height, depth);
    out.push_back(box);
  }
  return out;
}

// Outward from the centre: land to the coast, the beach, the shore barrier at the waterline, the
// sea, and the edge walls. The sea begins just inland of the roads' dead ends, so a car meets the
// sea before its crossing there.
void PlaceCoast(const CityConfig& c, CityLayout& city) {
  const float shore = c.coastMetres + c.shoreMetres;
  const float seaFrom = c.coastMetres - c.seaInsideCoastMetres;
  const float edge = c.coastMetres + c.seaWidthMetres;
  city.shores = Octagon(shore, c.shoreThicknessMetres, c.wallHeightMetres);
  city.seas = Octagon(seaFrom, edge - seaFrom, 1.0f);
  city.walls = Octagon(edge, c.wallThicknessMetres, c.wallHeightMetres);
  city.groundSizeMetres = 2.0f * (shore + c.shoreThicknessMetres);
}

}  // namespace

CityLayout GenerateCity(const CityConfig& config) {
  Rng rng(config.seed);
  CityLayout city;
  Grid grid = MakeStreets(config, rng);
  ShortenStreets(grid, config, rng);
  city.lines = grid.alongZ;
  city.lines.insert(city.lines.end(), grid.alongX.begin(), grid.alongX.end());
  city.crossings = BuildCrossings(grid, config);
  AddCoastEnds(city.crossings, grid, config);
  SetFlags(city.crossings, grid, config, rng);
  PlaceBuildings(grid, config, rng, city.buildings);
  PlaceCarMarkers(city.crossings, config, city.carMarkers);
  PlaceCoast(config, city);
  return city;
}

}  // namespace citygen
