#pragma once
// Detour-side state of the navigation module; only the module's .cpp files include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

namespace engine {

/// A flat walkable rectangle in world space.
struct NavGroundRect {
  float minX, minZ, maxX, maxZ, y;
};

/// A box footprint in world space: centre, half extents (local axes) and yaw about +y.
struct NavBox {
  Vector3 center;
  Vector3 halfExtents;
  float yawRadians = 0.0f;  // positive turns +z toward +x
};

/// The voxelised layers of every tile of one input, kept so that the same input builds its mesh
/// again without Recast (a scene reloaded, a match replayed). `key` names the input.
struct NavTileLayers {
  uint64_t key = 0;
  std::vector<std::vector<unsigned char>> tiles;  // tile-cache blobs (header and data), in the order added

  /// A navigation tile as first built, before any run-time edit, and the reference it had.
  struct MeshTile {
    uint64_t ref = 0;
    std::vector<unsigned char> data;
  };
  /// The finished tiles of these layers with the obstacles named by `obstacleKey` cut in (the
  /// scene's buildings as it loads), in the order they were built; empty when not known.
  uint64_t obstacleKey = 0;
  std::vector<MeshTile> meshTiles;
};

/// The tiled mesh, its tile cache (removable obstacles) and a query object.
class NavWorld {
 public:
  ~NavWorld();

  /// Builds every tile of the union of `ground` with `baked` boxes cut out; null and `error`
  /// set when the input cannot make a mesh.
  /// `layers` (optional) holds the tiles of an earlier build: reused when its key matches this
  /// input, filled with this build's tiles otherwise.
  static std::unique_ptr<NavWorld> Create(const NavBuildSettings& settings, const std::vector<NavGroundRect>& ground,
                                          const std::vector<NavBox>& baked, std::string& error,
                                          NavTileLayers* layers = nullptr);
  /// Names an input: any change to the settings, the ground or the baked boxes changes it.
  static uint64_t ContentKey(const NavBuildSettings& settings, const std::vector<NavGroundRect>& ground,
                             const std::vector<NavBox>& baked);
  /// True when the last Create reused stored layers instead of voxelising.
  bool reusedLayers() const { return reusedLayers_; }

  /// Cuts a removable box out of the mesh (takes effect at the next Update); 0 when it could not.
  uint32_t AddBox(const NavBox& box);
  /// Cuts a removable upright cylinder out of the mesh; 0 when it could not.
  uint32_t AddCylinder(const Vector3& base, float radius, float height);
  /// Opens what AddBox or AddCylinder cut.
  void Remove(uint32_t handle);
  /// Rebuilds tiles touched by obstacle edits; true when nothing is left to rebuild.
  bool Update();
  /// Builds every navigation tile once, with all the obstacles added since Create: until then
  /// obstacles only register, so a tile that many of them touch is not rebuilt for each.
  /// `store` (optional, the one given to Create) supplies the finished tiles when they were made
  /// from the same layers and obstacles, and keeps this build's otherwise.
  void FinishInitialBuild(NavTileLayers* store = nullptr);
  /// True when the last FinishInitialBuild took stored finished tiles instead of building.
  bool reusedMeshTiles() const { return reusedMeshTiles_; }
  /// Recomputes which polygons are connected to which.
  void ComputeIslands();
  /// Connected-component id of a polygon, -1 for an invalid reference.
  int Island(dtPolyRef ref) const;

  /// Nearest polygon and point within a box of `halfExtents` around `pos`.
  bool Nearest(const Vector3& pos, const Vector3& halfExtents, dtPolyRef& ref, Vector3& point) const;

  dtNavMesh* mesh = nullptr;
  dtTileCache* cache = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavBuildSettings settings;
  float groundMinY = 0.0f, groundMaxY = 0.0f;
  Vector3 boundsMin, boundsMax;

 private:
  NavWorld() = default;
  dtStatus AddWithRoom(dtObstacleRef* ref, const std::function<dtStatus(dtObstacleRef*)>& add);
  void NoteInitialEdit(std::initializer_list<float> values);
  bool AddMeshTiles(const NavTileLayers& store);
  void BuildAllTiles(NavTileLayers* store);

  struct Compressor;
  struct MeshProcess;
  std::unique_ptr<dtTileCacheAlloc> alloc_;
  std::unique_ptr<Compressor> compressor_;
  std::unique_ptr<dtTileCacheMeshProcess> process_;
  std::map<uint32_t, std::vector<dtObstacleRef>> handles_;  // one shape may need several pieces
  uint32_t nextHandle_ = 1;
  bool reusedLayers_ = false;
  bool reusedMeshTiles_ = false;
  uint64_t initialKey_ = 0;                // the layers' key, then every obstacle edit before the first build
  std::vector<std::vector<int>> islands_;  // by tile index, then polygon index
};

/// The shared crowd and its capacity.
struct NavCrowd {
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  float maxAgentRadius = 0.0f;
  ~NavCrowd() { dtFreeCrowd(crowd); }
};

}  // namespace engine
