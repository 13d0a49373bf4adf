/*
 * Owns the navigation module's lifetime, its lists of agents and obstacles, and the order of one
 * navigation frame. A registered component holds a back pointer to the module, which registration
 * sets and unregistration clears. A step brings obstacles and tiles up to date first, replans if
 * the mesh changed, and only then moves the crowd and writes the results to the agents.
 */
#include "engine/nav/NavSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystemSupport.h"

namespace engine {

using namespace navsys;

NavSystem::NavSystem() : layerStore_(std::make_unique<NavTileLayers>()), alive_(std::make_shared<int>(0)) {}

NavSystem::~NavSystem() {
  // Objects are already gone when the engine frees its modules; only forget them.
  for (NavMeshAgent* a : agents_) a->system_ = nullptr, a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->system_ = nullptr, o->crowdIndex_ = -1, o->carveRef_ = 0;
}

NavSystem* NavSystem::Install(Engine& engine) {
  RegisterNavComponents();
  // A second call returns the module already attached, so the frame step and the scene listener
  // are added only once.
  if (NavSystem* existing = engine.GetModule<NavSystem>()) return existing;
  NavSystem* nav = engine.AddModule(std::make_unique<NavSystem>());
  engine.AddStep(FrameStep::Navigation, [nav] { nav->Step(Time::deltaTime); });
  // The listener keeps a weak reference, so a scene load after the module is freed finds it
  // expired and leaves `nav` alone.
  std::weak_ptr<int> alive = nav->alive_;
  SceneManager::AddSceneLoaded([nav, alive](const Scene&) {
    if (!alive.expired()) nav->Build();
  });
  return nav;
}

NavSystem* NavSystem::Get() {
  Engine* e = Engine::Get();
  return e ? e->GetModule<NavSystem>() : nullptr;
}

bool NavSystem::hasMesh() const { return world_ != nullptr; }

bool NavSystem::lastBuildReused() const { return world_ && world_->reusedLayers(); }

bool NavSystem::lastBuildReusedFinishedTiles() const { return world_ && world_->reusedMeshTiles(); }

int NavSystem::polygonCount() const {
  if (!world_) return 0;
  int n = 0;
  const dtNavMesh* m = world_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t->header) n += t->header->polyCount;
  return n;
}

// ---------------------------------------------------------------- registration

void NavSystem::Register(NavMeshAgent* agent) {
  if (agent->system_) return;
  agent->system_ = this;
  agent->state_ = NavMeshAgent::State::None;
  agent->stoppedApplied_ = false;
  agents_.push_back(agent);
  PlaceAgent(agent);
}

void NavSystem::Unregister(NavMeshAgent* agent) {
  // Also guarantees that the find below succeeds: erasing the end iterator would be undefined
  // behaviour.
  if (agent->system_ != this) return;
  RemoveFromCrowd(agent);
  agents_.erase(std::find(agents_.begin(), agents_.end(), agent));
  agent->system_ = nullptr;
  agent->state_ = NavMeshAgent::State::None;
  agent->distanceFrame_ = UINT64_MAX;
}

void NavSystem::Register(NavMeshObstacle* obstacle) {
  if (obstacle->system_) return;
  obstacle->system_ = this;
  obstacles_.push_back(obstacle);
  SyncObstacle(obstacle);
}

void NavSystem::Unregister(NavMeshObstacle* obstacle) {
  if (obstacle->system_ != this) return;
  ClearObstacle(obstacle);
  obstacles_.erase(std::find(obstacles_.begin(), obstacles_.end(), obstacle));
  obstacle->system_ = nullptr;
}

// ---------------------------------------------------------------- frame

void NavSystem::Step(float dt) {
  ++stepCount_;
  if (!world_) return;
  SyncTrackedBoxes();
  for (NavMeshObstacle* o : obstacles_) SyncObstacle(o);
  // The cache rebuilds one tile per call; a demolished building touches a few, and the
  // game expects its footprint open in the frame after.
  bool upToDate = world_->Update();
  for (int i = 0; i < kTileRebuildsPerFrame && !upToDate; ++i) upToDate = world_->Update();
  // Replanning waits until the cache has no tile left to rebuild, which can take several frames;
  // the flag stays set meanwhile. Islands must be recomputed first, because RequestTarget compares
  // them.
  if (upToDate && meshChanged_) {
    meshChanged_ = false;
    world_->ComputeIslands();
    ReplanAll();
  }
  if (!crowd_) return;
  for (NavMeshAgent* a : agents_) SyncAgentBeforeStep(a);
  // With a zero `dt` the crowd stands still, but setting changes and outside moves are still taken
  // in.
  if (dt > 0.0f) crowd_->crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) FinishAgentStep(a, dt);
}

}  // namespace engine
