/*
 * Builds the navigation mesh from the live scene and then the crowd that walks on it. Ground and
 * walls form the content key by which voxelised tiles are reused, from the last build or from the
 * scene's baked file. Buildings and carving obstacles are cut in afterwards as removable shapes
 * and stay out of that key. The crowd comes last, because it is initialised with the finished
 * mesh.
 */
#include <chrono>

#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGround.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavSystemSupport.h"
#include "engine/nav/NavTileFile.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

using namespace navsys;

// ---------------------------------------------------------------- build

namespace {

// Only position and scale count; a rotated ground still gives an axis-aligned rectangle. A size of
// 100 with scale 2 centred at x = 10 runs from -90 to 110. A mirrored (negative) scale works like
// a positive one.
bool GroundRect(NavMeshGround* g, NavGroundRect& out) {
  const Transform* t = g->transform();
  const Vector3 p = t->position();
  const Vector3 s = t->lossyScale();
  const float sx = g->size.x * std::fabs(s.x), sz = g->size.y * std::fabs(s.z);
  if (!Finite(p) || !std::isfinite(sx) || !std::isfinite(sz) || sx <= 0.0f || sz <= 0.0f) {
    Refuse(g, "ground size must be positive and finite; it is left out of the navigation mesh");
    return false;
  }
  out = {p.x - sx * 0.5f, p.z - sz * 0.5f, p.x + sx * 0.5f, p.z + sz * 0.5f, p.y};
  return true;
}

// Box colliders of the live scene, recognised by their registered type.
std::vector<BoxCollider*> LiveBoxColliders(Engine& e) {
  std::vector<BoxCollider*> out;
  // When the type is not registered the list is empty and the mesh is built without walls or
  // buildings.
  const ComponentType* box = TypeRegistry::Find("BoxCollider");
  if (!box) return out;
  for (Component* c : LiveComponents<Component>(e))
    if (c->type() == box) out.push_back(static_cast<BoxCollider*>(c));
  return out;
}

}  // namespace

// The collider's shape is read through its inline accessors so navigation needs nothing
// linked from the physics module.
bool navsys::ColliderBox(BoxCollider* c, NavBox& out) {
  const Transform* t = c->transform();
  const Vector3 s = t->lossyScale();
  const Vector3 size(std::fabs(c->size().x * s.x), std::fabs(c->size().y * s.y), std::fabs(c->size().z * s.z));
  if (!Finite(size) || size.x <= 0.0f || size.z <= 0.0f) {
    Refuse(c, "box collider size must be positive and finite; it is not an obstacle to walkers");
    return false;
  }
  out.center = t->TransformPoint(c->center());
  // A flat box still gets a half height of 0.1, so it has some volume to cut with. Of the rotation
  // only the yaw is kept.
  out.halfExtents = Vector3(size.x * 0.5f, std::max(size.y * 0.5f, 0.1f), size.z * 0.5f);
  out.yawRadians = YawOf(t);
  return Finite(out.center);
}

bool NavSystem::Build() {
  Engine* e = Engine::Get();
  if (!e) return false;
  const auto start = std::chrono::steady_clock::now();
  // The handles belong to the crowd and world released below and mean nothing in the new ones. The
  // index must also be below zero for PlaceAgent to accept the agent again.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->crowdIndex_ = -1, o->carveRef_ = 0;
  crowd_.reset();
  world_.reset();
  tracked_.clear();

  std::vector<NavGroundRect> ground;
  for (NavMeshGround* g : LiveComponents<NavMeshGround>(*e)) {
    NavGroundRect r;
    if (GroundRect(g, r)) ground.push_back(r);
  }
  const int wall = Layers::NameToLayer("Wall"), building = Layers::NameToLayer("Building");
  std::vector<NavBox> baked;
  std::vector<std::pair<BoxCollider*, NavBox>> removable;
  for (BoxCollider* c : LiveBoxColliders(*e)) {
    const int layer = c->gameObject()->layer;
    // Triggers block nobody, and a collider attached to a rigidbody can move, so neither is
    // treated as a fixed obstacle.
    if ((layer != wall && layer != building) || !c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
    // A building that carries its own carving obstacle is cut by that obstacle instead.
    if (layer == building && c->GetComponent<NavMeshObstacle>()) continue;
    NavBox b;
    if (!ColliderBox(c, b)) continue;
    if (layer == wall)
      baked.push_back(b);
    else
      removable.emplace_back(c, b);
  }

  bakedTilesLoaded_ = false;
  const uint64_t key = NavWorld::ContentKey(settings, ground, baked);
  // The baked file is read only when the tiles in memory are missing or were made from other
  // ground, walls or settings.
  if (layerStore_->key != key || layerStore_->tiles.empty()) LoadBakedTiles(key);

  std::string error;
  world_ = NavWorld::Create(settings, ground, baked, error, layerStore_.get());
  if (!world_) {
    // A scene with no ground and nobody to walk it (a viewer, a menu) needs no mesh: nothing to say.
    if (ground.empty() && agents_.empty()) {
      lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      return false;
    }
    Log::WarningOnce("nav:build:" + error, "navigation: no mesh for scene " + SceneManager::GetActiveScene().name +
                                               ": " + error + " (add a NavMeshGround to the ground object)");
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return false;
  }
  const auto tilesDone = std::chrono::steady_clock::now();
  for (auto& [c, b] : removable) {
    TrackedBox t;
    t.collider = c;
    t.handle = world_->AddBox(b);
    if (!t.handle) Refuse(c, "building footprint could not be cut out of the navigation mesh");
    tracked_.push_back(t);
  }
  // Runs while `crowd_` is still null, so agents registered here are only listed; the loop at the
  // end of the build places them.
  ScanScene();
  // Carving obstacles go in before the tiles are finished, so their footprints are part of the
  // first mesh. The others need the crowd and follow in the second loop.
  for (NavMeshObstacle* o : obstacles_)
    if (o->carving) SyncObstacle(o);
  const auto layersDone = std::chrono::steady_clock::now();
  world_->FinishInitialBuild(layerStore_.get());
  const auto meshDone = std::chrono::steady_clock::now();
  // The edits made so far are already in the mesh; a flag left set would make the next step replan
  // for nothing.
  meshChanged_ = false;

  crowd_ = std::make_unique<NavCrowd>();
  crowd_->crowd = dtAllocCrowd();
  // Room for twice the current members delays the costly growth: 40 agents and 10 obstacles ask
  // for 100 places, or `kInitialCrowd` if that is larger.
  crowd_->capacity = std::max(kInitialCrowd, static_cast<int>(agents_.size() + obstacles_.size()) * 2);
  crowd_->maxAgentRadius = kCrowdMaxRadius;
  if (!crowd_->crowd || !crowd_->crowd->init(crowd_->capacity, kCrowdMaxRadius, world_->mesh)) {
    Log::Error("navigation: the crowd could not be created");
    // The mesh stays usable without a crowd, so the build still succeeds; the agent methods test
    // `crowd_` before using it.
    crowd_.reset();
  } else {
    SetAvoidanceLevels(crowd_->crowd);
    for (NavMeshObstacle* o : obstacles_) SyncObstacle(o);
    for (NavMeshAgent* a : agents_) PlaceAgent(a);
  }
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  Log::Info("navigation: {} polygons in {:.1f} ms ({:.1f} ms {}, {:.1f} ms cutting obstacles in, {:.1f} ms {})",
            polygonCount(), lastBuildMs_, ms(start, tilesDone),
            bakedTilesLoaded_        ? "loading the baked tiles"
            : world_->reusedLayers() ? "reusing the tiles of the last build"
                                     : "voxelising",
            ms(tilesDone, layersDone), ms(layersDone, meshDone),
            world_->reusedMeshTiles() ? "adding the finished tiles" : "building the tiles");
  return true;
}

void NavSystem::LoadBakedTiles(uint64_t key) {
  const std::string scene = SceneManager::GetActiveScene().name;
  if (scene.empty()) return;
  const std::filesystem::path file = NavTileFile::PathFor(scene);
  std::string error;
  // Only a loaded file sets the flag. Every other result is no error for the build, which
  // voxelises the scene instead.
  switch (NavTileFile::Read(file, key, *layerStore_, error)) {
    case NavTileFile::ReadResult::Loaded: bakedTilesLoaded_ = true; break;
    case NavTileFile::ReadResult::Missing: break;
    case NavTileFile::ReadResult::OtherContent:
      Log::Info("navigation: the baked tiles of {} were made from other content; voxelising instead", scene);
      break;
    case NavTileFile::ReadResult::Damaged:
      Log::WarningOnce("nav:baked:" + file.string(), "navigation: " + error + "; voxelising instead");
      break;
  }
}

bool NavSystem::WriteBakedTiles(const std::filesystem::path& file, std::string& error) const {
  if (!world_ || layerStore_->tiles.empty()) {
    error = "no navigation mesh was built";
    return false;
  }
  return NavTileFile::Write(file, *layerStore_, error);
}

// Catches components that were enabled before the module existed: their OnEnable found no module
// to register with.
void NavSystem::ScanScene() {
  Engine* e = Engine::Get();
  for (NavMeshAgent* a : LiveComponents<NavMeshAgent>(*e))
    if (a->enabled() && !a->system_) Register(a);
  for (NavMeshObstacle* o : LiveComponents<NavMeshObstacle>(*e))
    if (o->enabled() && !o->system_) Register(o);
}

}  // namespace engine
