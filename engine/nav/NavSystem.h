#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class NavWorld;
struct NavCrowd;
struct NavTileLayers;

/// The navigation module: builds the walkable mesh when a scene loads, keeps run-time obstacles
/// cut into it, and moves every NavMeshAgent as one crowd in the navigation phase of the frame.
///
/// Walkable input: every NavMeshGround rectangle. Blocked: static box colliders on the "Wall"
/// layer (baked into the mesh) and on the "Building" layer, plus carving NavMeshObstacles (both
/// kept as removable obstacles so a demolished building's footprint opens again).
class NavSystem {
 public:
  NavSystem();
  ~NavSystem();
  NavSystem(const NavSystem&) = delete;

  /// Creates the module, attaches it to `engine`, hooks the frame and scene loads; returns it.
  static NavSystem* Install(Engine& engine);
  /// The module of the running engine, or null.
  static NavSystem* Get();

  /// Rebuilds the mesh from the live scene and re-places every agent; false (one log line)
  /// when there is no walkable ground.
  bool Build();
  /// True when a mesh exists.
  bool hasMesh() const;
  /// True when the last Build reused the voxelised tiles of an earlier one (or the baked ones).
  bool lastBuildReused() const;
  /// True when the last Build took its finished tiles, buildings cut in, from an earlier build of
  /// the same scene (or the baked file) instead of building them.
  bool lastBuildReusedFinishedTiles() const;
  /// True when the last Build took its tiles from the scene's baked tile file.
  bool lastBuildLoadedBakedTiles() const { return bakedTilesLoaded_; }
  /// Writes the tiles of the last Build where the scene's launches look for them
  /// (NavTileFile::PathFor); false and `error` set when there is no mesh or the write failed.
  bool WriteBakedTiles(const std::filesystem::path& file, std::string& error) const;
  /// Milliseconds the last Build took.
  double lastBuildMs() const { return lastBuildMs_; }
  /// Number of navigation polygons in the mesh.
  int polygonCount() const;

  /// Appends the mesh's polygon edges and the agents' path corners as coloured world segments.
  void DebugLines(std::vector<NavDebugLine>& out) const;

  /// Mesh settings used by the next Build.
  NavBuildSettings settings;

  // Queries behind NavMesh.
  bool SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const;

  /// One navigation frame of `dt` seconds: obstacle changes, crowd update, transforms.
  void Step(float dt);
  /// Number of Step calls so far; per-agent answers are cached for one step.
  uint64_t stepCount() const { return stepCount_; }

  // Used by the components.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  void Register(NavMeshObstacle* obstacle);
  void Unregister(NavMeshObstacle* obstacle);
  bool SetDestination(NavMeshAgent* agent, const Vector3& target);
  void ResetPath(NavMeshAgent* agent);
  bool Warp(NavMeshAgent* agent, const Vector3& position);
  float RemainingDistance(const NavMeshAgent* agent) const;
  Vector3 AgentVelocity(const NavMeshAgent* agent, bool desired) const;
  Vector3 SteeringTarget(const NavMeshAgent* agent) const;
  bool IsOnNavMesh(const NavMeshAgent* agent) const;

 private:
  void ScanScene();
  void LoadBakedTiles(uint64_t key);
  void PlaceAgent(NavMeshAgent* agent);
  void RemoveFromCrowd(NavMeshAgent* agent);
  void PlaceObstacle(NavMeshObstacle* obstacle);
  void ClearObstacle(NavMeshObstacle* obstacle);
  void SyncObstacle(NavMeshObstacle* obstacle);
  void SyncAgentBeforeStep(NavMeshAgent* agent);
  void FinishAgentStep(NavMeshAgent* agent, float dt);
  void GrowCrowd();
  void ReplanAll();
  bool RequestTarget(NavMeshAgent* agent);
  void SyncTrackedBoxes();
  float ObstacleReach() const;
  float BrakingSpeed(const NavMeshAgent* agent) const;

  struct TrackedBox;

  std::unique_ptr<NavWorld> world_;
  // The voxelised tiles of the last build: a scene whose ground and walls did not change (a
  // reload, the home screen after a match) builds from them instead of voxelising again.
  std::unique_ptr<NavTileLayers> layerStore_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshAgent*> agents_;  // registration order: the crowd's update order
  std::vector<NavMeshObstacle*> obstacles_;
  std::vector<TrackedBox> tracked_;  // building colliders cut out of the mesh
  std::shared_ptr<int> alive_;       // scene-load listeners outlive us; they check this
  double lastBuildMs_ = 0.0;
  uint64_t stepCount_ = 0;
  bool meshChanged_ = false;  // obstacle edits waiting for the tile rebuilds
  bool bakedTilesLoaded_ = false;
};

}  // namespace engine
