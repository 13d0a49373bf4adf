#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {
namespace {

constexpr int kMaxLayersPerTile = 4;  // stacked walkable levels in one tile column
constexpr int kQueryNodes = 4096;     // enough for a path across the whole city
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned kBuildThreads = 8;  // voxelising a city's tiles at start-up

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int Log2(int v) {
  int b = 0;
  while ((1 << b) < v) ++b;
  return b;
}

struct HeightfieldDeleter {
  void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* l) const { rcFreeHeightfieldLayerSet(l); }
};

// FNV-1a over the exact bits of the input, field by field (no padding bytes).
struct KeyHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(T v) {
    Bytes(&v, sizeof v);
  }
};

// Bumped whenever the tile build itself changes, so that layers of an older build never pass.
constexpr uint32_t kLayerFormat = 2;

}  // namespace

// Layers are run-length packed: a city's layers are mostly long runs of one height, area and
// border value, so they take a twentieth of their size in the baked file and in memory, and
// unpack in microseconds when a demolition rebuilds their tile. A control byte c below 128 is
// followed by c + 1 bytes as they are; from 128 it repeats the next byte c - 126 times.
// While `holdBuilds` is set it refuses to unpack, so the cache's tile rebuilds stop at once:
// the initial obstacles go in without building a tile for each batch of them.
struct NavWorld::Compressor final : dtTileCacheCompressor {
  static constexpr int kMaxLiteral = 128, kMinRun = 2, kMaxRun = 129;
  bool holdBuilds = false;
  int maxCompressedSize(const int bufferSize) override { return bufferSize + bufferSize / kMaxLiteral + 1; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    int out = 0, i = 0;
    while (i < bufferSize) {
      int run = 1;
      while (i + run < bufferSize && run < kMaxRun && buffer[i + run] == buffer[i]) ++run;
      if (run >= kMinRun) {
        if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[out++] = static_cast<unsigned char>(run + 126);
        compressed[out++] = buffer[i];
        i += run;
        continue;
      }
      int literal = 1;  // up to the next run of two
      while (i + literal < bufferSize && literal < kMaxLiteral &&
             !(i + literal + 1 < bufferSize && buffer[i + literal] == buffer[i + literal + 1]))
        ++literal;
      if (out + 1 + literal > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
      compressed[out++] = static_cast<unsigned char>(literal - 1);
      std::memcpy(compressed + out, buffer + i, static_cast<size_t>(literal));
      out += literal, i += literal;
    }
    *compressedSize = out;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (holdBuilds) return DT_FAILURE;
    int in = 0, out = 0;
    while (in < compressedSize) {
      const int c = compressed[in++];
      if (c < kMaxLiteral) {
        const int n = c + 1;
        if (in + n > compressedSize || out + n > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer + out, compressed + in, static_cast<size_t>(n));
        in += n, out += n;
      } else {
        const int n = c - 126;
        if (in >= compressedSize || out + n > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memset(buffer + out, compressed[in++], static_cast<size_t>(n));
        out += n;
      }
    }
    *bufferSize = out;
    return DT_SUCCESS;
  }
};

// Every walkable polygon gets the walk flag; the default query filter needs a flag to pass.
struct NavWorld::MeshProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
      polyFlags[i] = kWalkFlag;
    }
  }
};

NavWorld::~NavWorld() {
  dtFreeNavMeshQuery(query);
  dtFreeTileCache(cache);
  dtFreeNavMesh(mesh);
}

namespace {

// The four footprint corners of a box, counter-clockwise seen from above as Recast expects.
void BoxCorners(const NavBox& b, float* verts) {
  const float c = std::cos(b.yawRadians), s = std::sin(b.yawRadians);
  const float lx[4] = {-b.halfExtents.x, b.halfExtents.x, b.halfExtents.x, -b.halfExtents.x};
  const float lz[4] = {-b.halfExtents.z, -b.halfExtents.z, b.halfExtents.z, b.halfExtents.z};
  for (int i = 0; i < 4; ++i) {
    // Local x maps to (cos, -sin), local z to (sin, cos) in world x-z for a clockwise yaw.
    verts[i * 3 + 0] = b.center.x + lx[i] * c + lz[i] * s;
    verts[i * 3 + 1] = b.center.y - b.halfExtents.y;
    verts[i * 3 + 2] = b.center.z - lx[i] * s + lz[i] * c;
  }
}

struct TileInput {
  const NavBuildSettings& s;
  const std::vector<NavGroundRect>& ground;
  const std::vector<NavBox>& baked;
  float origin[3];
  float top;
  int walkableHeight, walkableClimb, walkableRadius, border;
};

// Layers of a tile already built, reused for tiles whose input is the same cell for cell: a
// city's ground is mostly identical open tiles, and voxelising is most of the build time.
struct LayerMemo {
  float tileMinX = 0.0f, tileMinZ = 0.0f;
  std::vector<std::vector<unsigned char>> layers;  // header + raw layer data, as the cache stores them
};

bool AddLayers(dtTileCache& cache, const LayerMemo& memo, int tx, int tz, const float* bmin) {
  for (const auto& blob : memo.layers) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, blob.data(), blob.size());
    auto* h = reinterpret_cast<dtTileCacheLayerHeader*>(data);
    h->tx = tx;
    h->ty = tz;
    const float dx = bmin[0] - memo.tileMinX, dz = bmin[2] - memo.tileMinZ;
    h->bmin[0] += dx, h->bmax[0] += dx, h->bmin[2] += dz, h->bmax[2] += dz;
    if (dtStatusFailed(cache.addTile(data, static_cast<int>(blob.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

// One tile of the build: where it lies, what decides its layers, and who voxelises them. A tile
// whose ground is the same cell for cell as an earlier tile's and has no wall nearby takes that
// tile's layers: a city's ground is mostly identical open tiles, and voxelising is most of the
// build time.
struct TilePlan {
  int tx = 0, tz = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  std::vector<int> key;  // per ground rectangle over the tile: its cells and height
  bool walls = false;
  int source = -1;  // the plan whose layers this tile takes; -1: voxelises its own
  LayerMemo layers;
  bool built = false;
};

TilePlan PlanTile(const TileInput& in, int tx, int tz) {
  TilePlan t;
  t.tx = tx;
  t.tz = tz;
  const int ts = in.s.tileSizeCells;
  const float cs = in.s.cellSize, ch = in.s.cellHeight;
  const int size = ts + in.border * 2;
  t.bmin[0] = in.origin[0] + (tx * ts - in.border) * cs, t.bmin[1] = in.origin[1];
  t.bmin[2] = in.origin[2] + (tz * ts - in.border) * cs;
  t.bmax[0] = t.bmin[0] + size * cs, t.bmax[1] = in.top, t.bmax[2] = t.bmin[2] + size * cs;
  const float* bmin = t.bmin;
  const float* bmax = t.bmax;
  // The cells each ground rectangle covers: with no wall nearby they decide the tile entirely.
  for (const NavGroundRect& g : in.ground) {
    const int x0 = std::max(0, static_cast<int>(std::ceil((g.minX - bmin[0]) / cs - 0.5f)));
    const int x1 = std::min(size - 1, static_cast<int>(std::floor((g.maxX - bmin[0]) / cs - 0.5f)));
    const int z0 = std::max(0, static_cast<int>(std::ceil((g.minZ - bmin[2]) / cs - 0.5f)));
    const int z1 = std::min(size - 1, static_cast<int>(std::floor((g.maxZ - bmin[2]) / cs - 0.5f)));
    if (x0 > x1 || z0 > z1) continue;
    const int top = std::clamp(static_cast<int>(std::lround((g.y - bmin[1]) / ch)), 1, RC_SPAN_MAX_HEIGHT);
    t.key.insert(t.key.end(), {x0, x1, z0, z1, top});
  }
  for (const NavBox& b : in.baked) {
    const float reach = std::max(b.halfExtents.x, b.halfExtents.z) * 1.4143f;
    t.walls |= b.center.x + reach > bmin[0] && b.center.x - reach < bmax[0] && b.center.z + reach > bmin[2] &&
               b.center.z - reach < bmax[2];
  }
  return t;
}

// Voxelises one tile (plus its border) into its layers.
bool VoxeliseTile(rcContext& ctx, const TileInput& in, dtTileCacheCompressor& comp, TilePlan& t) {
  const int size = in.s.tileSizeCells + in.border * 2;
  const float cs = in.s.cellSize, ch = in.s.cellHeight;
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, t.bmin, t.bmax, cs, ch)) return false;
  const std::vector<int>& key = t.key;
  for (size_t k = 0; k < key.size(); k += 5) {
    const auto smax = static_cast<unsigned short>(key[k + 4]);
    for (int z = key[k + 2]; z <= key[k + 3]; ++z)
      for (int x = key[k]; x <= key[k + 1]; ++x)
        if (!rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(smax - 1), smax, RC_WALKABLE_AREA,
                       in.walkableClimb))
          return false;
  }
  // Ground is flat rectangles: no ledges or low obstacles to filter, only stacked levels too close.
  rcFilterWalkableLowHeightSpans(&ctx, in.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, in.walkableHeight, in.walkableClimb, *hf, *chf)) return false;
  hf.reset();
  for (const NavBox& b : in.baked) {
    float verts[12];
    BoxCorners(b, verts);
    rcMarkConvexPolyArea(&ctx, verts, 4, b.center.y - b.halfExtents.y, b.center.y + b.halfExtents.y, RC_NULL_AREA,
                         *chf);
  }
  // Eroding after the walls are marked keeps agents' centres a radius away from them too.
  if (!rcErodeWalkableArea(&ctx, in.walkableRadius, *chf)) return false;

  std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
  if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, in.border, in.walkableHeight, *lset)) return false;
  t.layers = LayerMemo{t.bmin[0], t.bmin[2], {}};
  for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
    const rcHeightfieldLayer& layer = lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = t.tx;
    header.ty = t.tz;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize)))
      return false;
    t.layers.layers.emplace_back(data, data + dataSize);
    dtFree(data);
  }
  return true;
}

// Voxelises the tiles that need it on a few threads: each tile's layers depend on its own input
// only, and they go into the cache afterwards in tile order, so the mesh is the same as from one
// thread.
void VoxeliseAll(const TileInput& in, dtTileCacheCompressor& comp, std::vector<TilePlan>& plans) {
  std::vector<TilePlan*> work;
  for (TilePlan& t : plans)
    if (t.source < 0 && !t.key.empty()) work.push_back(&t);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kBuildThreads);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    rcContext ctx(false);
    for (size_t i = next++; i < work.size(); i = next++) work[i]->built = VoxeliseTile(ctx, in, comp, *work[i]);
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads && i < work.size(); ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace

uint64_t NavWorld::ContentKey(const NavBuildSettings& s, const std::vector<NavGroundRect>& ground,
                              const std::vector<NavBox>& baked) {
  KeyHash k;
  k.Add(kLayerFormat);
  k.Add(static_cast<uint32_t>(DT_TILECACHE_VERSION));
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.cellSize, s.cellHeight, s.maxEdgeError}) k.Add(f);
  k.Add(s.tileSizeCells);
  k.Add(ground.size());
  for (const NavGroundRect& g : ground)
    for (float f : {g.minX, g.minZ, g.maxX, g.maxZ, g.y}) k.Add(f);
  k.Add(baked.size());
  for (const NavBox& b : baked)
    for (float f :
         {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z, b.yawRadians})
      k.Add(f);
  return k.h;
}

namespace {

bool AddStoredTiles(dtTileCache& cache, const NavTileLayers& layers) {
  for (const auto& blob : layers.tiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, blob.data(), blob.size());
    if (dtStatusFailed(cache.addTile(data, static_cast<int>(blob.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

// Tiles go in by slot order, which is the order they were added in: added again in that order
// they land in the same slots, so the mesh and its references come out the same.
void StoreTiles(const dtTileCache& cache, NavTileLayers& out) {
  out.tiles.clear();
  for (int i = 0; i < cache.getTileCount(); ++i) {
    const dtCompressedTile* t = cache.getTile(i);
    if (t->header) out.tiles.emplace_back(t->data, t->data + t->dataSize);
  }
}

}  // namespace

std::unique_ptr<NavWorld> NavWorld::Create(const NavBuildSettings& s, const std::vector<NavGroundRect>& ground,
                                           const std::vector<NavBox>& baked, std::string& error,
                                           NavTileLayers* layers) {
  if (ground.empty()) {
    error = "no walkable ground";
    return nullptr;
  }
  std::unique_ptr<NavWorld> w(new NavWorld());
  w->settings = s;
  float minX = ground[0].minX, minZ = ground[0].minZ, maxX = ground[0].maxX, maxZ = ground[0].maxZ;
  float minY = ground[0].y, maxY = ground[0].y;
  for (const NavGroundRect& g : ground) {
    minX = std::min(minX, g.minX), minZ = std::min(minZ, g.minZ);
    maxX = std::max(maxX, g.maxX), maxZ = std::max(maxZ, g.maxZ);
    minY = std::min(minY, g.y), maxY = std::max(maxY, g.y);
  }
  w->groundMinY = minY;
  w->groundMaxY = maxY;

  const float cs = s.cellSize, ch = s.cellHeight;
  const int ts = s.tileSizeCells;
  const float tileWorld = ts * cs;
  const int tilesX = static_cast<int>(std::ceil((maxX - minX) / tileWorld));
  const int tilesZ = static_cast<int>(std::ceil((maxZ - minZ) / tileWorld));
  const int tileBits = Log2(NextPow2(tilesX * tilesZ * kMaxLayersPerTile));
  const int polyBits = std::min(14, 22 - tileBits);  // 32-bit polygon references keep 10 salt bits
  if (polyBits < 8) {
    error = "walkable ground too large for the cell size (" + std::to_string(tilesX) + "x" + std::to_string(tilesZ) +
            " tiles)";
    return nullptr;
  }
  // The ground's height sits exactly on a cell boundary so the mesh lies on it.
  const float originY = minY - 5 * ch;
  const float top = maxY + s.agentHeight + 2.0f;
  w->boundsMin = Vector3(minX, originY, minZ);
  w->boundsMax = Vector3(minX + tilesX * tileWorld, top, minZ + tilesZ * tileWorld);

  TileInput in{s, ground, baked, {minX, originY, minZ}, top, 0, 0, 0, 0};
  in.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  in.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
  in.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  in.border = in.walkableRadius + 3;

  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, in.origin);
  tcp.cs = cs;
  tcp.ch = ch;
  tcp.width = ts;
  tcp.height = ts;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentMaxClimb;
  tcp.maxSimplificationError = s.maxEdgeError;
  tcp.maxTiles = 1 << tileBits;
  tcp.maxObstacles = s.maxObstacles;

  w->alloc_ = std::make_unique<dtTileCacheAlloc>();
  w->compressor_ = std::make_unique<Compressor>();
  w->process_ = std::make_unique<MeshProcess>();
  w->cache = dtAllocTileCache();
  if (!w->cache || dtStatusFailed(w->cache->init(&tcp, w->alloc_.get(), w->compressor_.get(), w->process_.get()))) {
    error = "tile cache could not be created";
    return nullptr;
  }
  dtNavMeshParams np{};
  dtVcopy(np.orig, in.origin);
  np.tileWidth = tileWorld;
  np.tileHeight = tileWorld;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << polyBits;
  w->mesh = dtAllocNavMesh();
  if (!w->mesh || dtStatusFailed(w->mesh->init(&np))) {
    error = "navigation mesh could not be created";
    return nullptr;
  }
  w->query = dtAllocNavMeshQuery();
  if (!w->query || dtStatusFailed(w->query->init(w->mesh, kQueryNodes))) {
    error = "navigation query could not be created";
    return nullptr;
  }

  const uint64_t key = ContentKey(s, ground, baked);
  w->initialKey_ = key;
  if (layers && layers->key == key && !layers->tiles.empty()) {
    if (!AddStoredTiles(*w->cache, *layers)) {
      error = "stored tiles could not be added";
      return nullptr;
    }
    w->reusedLayers_ = true;
    w->compressor_->holdBuilds = true;
    return w;
  }
  std::vector<TilePlan> plans;
  std::map<std::vector<int>, int> firstOpen;  // open tiles' keys: the first plan voxelising each
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      TilePlan t = PlanTile(in, tx, tz);
      if (!t.walls && !t.key.empty()) {
        auto [it, fresh] = firstOpen.emplace(t.key, static_cast<int>(plans.size()));
        if (!fresh) t.source = it->second;
      }
      plans.push_back(std::move(t));
    }
  VoxeliseAll(in, *w->compressor_, plans);
  for (const TilePlan& t : plans) {
    if (t.key.empty()) continue;
    const TilePlan& from = t.source < 0 ? t : plans[static_cast<size_t>(t.source)];
    if (!from.built || !AddLayers(*w->cache, from.layers, t.tx, t.tz, t.bmin)) {
      error = "tile " + std::to_string(t.tx) + "," + std::to_string(t.tz) + " failed to build";
      return nullptr;
    }
  }
  if (layers) {
    layers->key = key;
    StoreTiles(*w->cache, *layers);
    layers->obstacleKey = 0;
    layers->meshTiles.clear();
  }
  w->compressor_->holdBuilds = true;
  return w;
}

void NavWorld::FinishInitialBuild(NavTileLayers* store) {
  // With builds held, each of these updates only settles which tiles the obstacles touch.
  while (!Update()) {
  }
  compressor_->holdBuilds = false;
  reusedMeshTiles_ = store && store->obstacleKey == initialKey_ && !store->meshTiles.empty() && AddMeshTiles(*store);
  if (!reusedMeshTiles_) BuildAllTiles(store);
  ComputeIslands();
}

void NavWorld::NoteInitialEdit(std::initializer_list<float> values) {
  if (!compressor_->holdBuilds) return;
  KeyHash k{initialKey_};
  for (float v : values) k.Add(v);
  initialKey_ = k.h;
}

// Each tile goes back under the reference it was built with, in the order it was built, so the
// mesh (its references and its links between tiles) is the one building them would make.
bool NavWorld::AddMeshTiles(const NavTileLayers& store) {
  for (const NavTileLayers::MeshTile& t : store.meshTiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, t.data.data(), t.data.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA,
                                     static_cast<dtTileRef>(t.ref), nullptr))) {
      dtFree(data);
      const dtNavMesh* view = mesh;
      for (int i = 0; i < view->getMaxTiles(); ++i)
        if (const dtMeshTile* added = view->getTile(i); added->header)
          mesh->removeTile(mesh->getTileRef(added), nullptr, nullptr);
      return false;
    }
  }
  return true;
}

void NavWorld::BuildAllTiles(NavTileLayers* store) {
  if (store) {
    store->obstacleKey = initialKey_;
    store->meshTiles.clear();
  }
  for (int i = 0; i < cache->getTileCount(); ++i) {
    const dtCompressedTile* t = cache->getTile(i);
    if (!t->header) continue;
    const int tx = t->header->tx, ty = t->header->ty, layer = t->header->tlayer;
    if (mesh->getTileAt(tx, ty, layer)) continue;
    cache->buildNavMeshTile(cache->getTileRef(t), mesh);
    const dtMeshTile* built = mesh->getTileAt(tx, ty, layer);
    if (store && built && built->header)
      store->meshTiles.push_back({mesh->getTileRef(built), {built->data, built->data + built->dataSize}});
  }
}

bool NavWorld::Update() {
  bool upToDate = true;
  cache->update(0.0f, mesh, &upToDate);
  return upToDate;
}

dtStatus NavWorld::AddWithRoom(dtObstacleRef* ref, const std::function<dtStatus(dtObstacleRef*)>& add) {
  dtStatus st = add(ref);
  // The cache takes a bounded number of requests per update; drain it and try again.
  for (int tries = 0; dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && tries < 64; ++tries) {
    Update();
    st = add(ref);
  }
  return st;
}

uint32_t NavWorld::AddBox(const NavBox& box) {
  NoteInitialEdit({1.0f, box.center.x, box.center.y, box.center.z, box.halfExtents.x, box.halfExtents.y,
                   box.halfExtents.z, box.yawRadians});
  // An obstacle marks at most a handful of tiles, so big footprints go in as pieces no wider
  // (even rotated) than two thirds of a tile.
  const float piece = settings.tileSizeCells * settings.cellSize / 1.5f;
  const float r = settings.agentRadius;
  const float hx = box.halfExtents.x + r, hz = box.halfExtents.z + r;
  const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / piece)));
  const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / piece)));
  const float c = std::cos(box.yawRadians), s = std::sin(box.yawRadians);
  std::vector<dtObstacleRef> refs;
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      const float lx = -hx + (ix + 0.5f) * (2.0f * hx / nx);
      const float lz = -hz + (iz + 0.5f) * (2.0f * hz / nz);
      const float center[3] = {box.center.x + lx * c + lz * s, box.center.y, box.center.z - lx * s + lz * c};
      const float half[3] = {hx / nx, box.halfExtents.y, hz / nz};
      dtObstacleRef ref = 0;
      dtStatus st = AddWithRoom(
          &ref, [&](dtObstacleRef* out) { return cache->addBoxObstacle(center, half, box.yawRadians, out); });
      if (dtStatusFailed(st)) {
        for (dtObstacleRef done : refs) cache->removeObstacle(done);
        return 0;
      }
      refs.push_back(ref);
    }
  const uint32_t handle = nextHandle_++;
  handles_[handle] = std::move(refs);
  return handle;
}

uint32_t NavWorld::AddCylinder(const Vector3& base, float radius, float height) {
  NoteInitialEdit({2.0f, base.x, base.y, base.z, radius, height});
  const float pos[3] = {base.x, base.y, base.z};
  dtObstacleRef ref = 0;
  dtStatus st = AddWithRoom(
      &ref, [&](dtObstacleRef* out) { return cache->addObstacle(pos, radius + settings.agentRadius, height, out); });
  if (dtStatusFailed(st)) return 0;
  const uint32_t handle = nextHandle_++;
  handles_[handle] = {ref};
  return handle;
}

void NavWorld::Remove(uint32_t handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  NoteInitialEdit({3.0f, static_cast<float>(handle)});
  for (dtObstacleRef ref : it->second) {
    dtStatus st = AddWithRoom(nullptr, [&](dtObstacleRef*) { return cache->removeObstacle(ref); });
    (void)st;
  }
  handles_.erase(it);
}

void NavWorld::ComputeIslands() {
  const dtNavMesh* m = mesh;
  islands_.assign(static_cast<size_t>(m->getMaxTiles()), {});
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t->header) islands_[static_cast<size_t>(i)].assign(static_cast<size_t>(t->header->polyCount), -1);
  }
  int next = 0;
  std::vector<dtPolyRef> stack;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t->header) continue;
    const dtPolyRef base = m->getPolyRefBase(t);
    for (int p = 0; p < t->header->polyCount; ++p) {
      if (islands_[static_cast<size_t>(i)][static_cast<size_t>(p)] >= 0) continue;
      const int id = next++;
      islands_[static_cast<size_t>(i)][static_cast<size_t>(p)] = id;
      stack.assign(1, base | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        const dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
          const dtPolyRef n = tile->links[l].ref;
          if (!n) continue;
          int& slot = islands_[m->decodePolyIdTile(n)][m->decodePolyIdPoly(n)];
          if (slot >= 0) continue;
          slot = id;
          stack.push_back(n);
        }
      }
    }
  }
}

int NavWorld::Island(dtPolyRef ref) const {
  if (!ref || !mesh->isValidPolyRef(ref)) return -1;
  const unsigned int t = mesh->decodePolyIdTile(ref), p = mesh->decodePolyIdPoly(ref);
  if (t >= islands_.size() || p >= islands_[t].size()) return -1;
  return islands_[t][p];
}

bool NavWorld::Nearest(const Vector3& pos, const Vector3& halfExtents, dtPolyRef& ref, Vector3& point) const {
  const float p[3] = {pos.x, pos.y, pos.z};
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  float out[3];
  ref = 0;
  if (dtStatusFailed(query->findNearestPoly(p, ext, &filter, &ref, out)) || !ref) return false;
  point = Vector3(out[0], out[1], out[2]);
  return true;
}

}  // namespace engine
