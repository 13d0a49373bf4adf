#include "engine/nav/NavSystem.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGround.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

constexpr int kInitialCrowd = 256;       // doubles whenever it fills
constexpr float kCrowdMaxRadius = 2.0f;  // sizes the crowd's neighbour grid, metres
constexpr float kPlaceSearch = 20.0f;    // an agent enabled this far from the mesh still lands on it
constexpr float kTargetSnap = 10.0f;     // a destination this far from the mesh is moved onto it
constexpr float kArriveEpsilon = 0.05f;  // the crowd only creeps over its last centimetres
constexpr float kMinRadius = 0.05f;
constexpr int kMaxStraight = 512;
constexpr int kTileRebuildsPerFrame = 32;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string PathOf(const Component* c) {
  std::string p;
  for (const Transform* t = c->transform(); t; t = t->parent())
    p = t->gameObject()->name() + (p.empty() ? "" : "/" + p);
  return p;
}

void Refuse(const Component* c, const char* what) {
  Log::WarningOnce("nav:" + std::string(what) + ":" + std::to_string(c->GetInstanceID()),
                   "navigation: " + PathOf(c) + ": " + what);
}

Vector3 ToVec(const float* p) { return Vector3(p[0], p[1], p[2]); }

float YawOf(const Transform* t) {
  const Vector3 f = t->forward();
  return std::atan2(f.x, f.z);
}

float HorizontalScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.z));
}

// Avoidance sample sets from cheap to thorough; index = ObstacleAvoidanceType - 1.
void SetAvoidanceLevels(dtCrowd* crowd) {
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd->setObstacleAvoidanceParams(i, &p);
  }
}

template <class T>
std::vector<T*> LiveComponents(Engine& e) {
  std::vector<T*> out;
  for (int scene : {Engine::kDontDestroyOnLoadScene, e.activeSceneHandle()})
    for (Transform* root : e.Roots(scene))
      for (T* c : root->gameObject()->GetComponentsInChildren<T>(false)) out.push_back(c);
  return out;
}

}  // namespace

// A static box collider on the building layer, cut out while it is enabled.
struct NavSystem::TrackedBox {
  Ref<BoxCollider> collider;
  uint32_t handle = 0;
};

NavSystem::NavSystem() : alive_(std::make_shared<int>(0)) {}

NavSystem::~NavSystem() {
  // Objects are already gone when the engine frees its modules; only forget them.
  for (NavMeshAgent* a : agents_) a->system_ = nullptr, a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->system_ = nullptr, o->crowdIndex_ = -1, o->carveRef_ = 0;
}

NavSystem* NavSystem::Install(Engine& engine) {
  RegisterNavComponents();
  if (NavSystem* existing = engine.GetModule<NavSystem>()) return existing;
  NavSystem* nav = engine.AddModule(std::make_unique<NavSystem>());
  engine.AddStep(FrameStep::Navigation, [nav] { nav->Step(Time::deltaTime); });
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

int NavSystem::polygonCount() const {
  if (!world_) return 0;
  int n = 0;
  const dtNavMesh* m = world_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t->header) n += t->header->polyCount;
  return n;
}

// ---------------------------------------------------------------- build

namespace {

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

// The collider's shape is read through its inline accessors so navigation needs nothing
// linked from the physics module.
bool ColliderBox(BoxCollider* c, NavBox& out) {
  const Transform* t = c->transform();
  const Vector3 s = t->lossyScale();
  const Vector3 size(std::fabs(c->size().x * s.x), std::fabs(c->size().y * s.y), std::fabs(c->size().z * s.z));
  if (!Finite(size) || size.x <= 0.0f || size.z <= 0.0f) {
    Refuse(c, "box collider size must be positive and finite; it is not an obstacle to walkers");
    return false;
  }
  out.center = t->TransformPoint(c->center());
  out.halfExtents = Vector3(size.x * 0.5f, std::max(size.y * 0.5f, 0.1f), size.z * 0.5f);
  out.yawRadians = YawOf(t);
  return Finite(out.center);
}

// Box colliders of the live scene, recognised by their registered type.
std::vector<BoxCollider*> LiveBoxColliders(Engine& e) {
  std::vector<BoxCollider*> out;
  const ComponentType* box = TypeRegistry::Find("BoxCollider");
  if (!box) return out;
  for (Component* c : LiveComponents<Component>(e))
    if (c->type() == box) out.push_back(static_cast<BoxCollider*>(c));
  return out;
}

}  // namespace

bool NavSystem::Build() {
  Engine* e = Engine::Get();
  if (!e) return false;
  const auto start = std::chrono::steady_clock::now();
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

  std::string error;
  world_ = NavWorld::Create(settings, ground, baked, error);
  if (!world_) {
    Log::WarningOnce("nav:build:" + error, "navigation: no mesh for scene " + SceneManager::GetActiveScene().name +
                                               ": " + error + " (add a NavMeshGround to the ground object)");
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return false;
  }
  for (auto& [c, b] : removable) {
    TrackedBox t;
    t.collider = c;
    t.handle = world_->AddBox(b);
    if (!t.handle) Refuse(c, "building footprint could not be cut out of the navigation mesh");
    tracked_.push_back(t);
  }
  ScanScene();
  for (NavMeshObstacle* o : obstacles_)
    if (o->carving) SyncObstacle(o);
  const auto layersDone = std::chrono::steady_clock::now();
  world_->FinishInitialBuild();
  meshChanged_ = false;

  crowd_ = std::make_unique<NavCrowd>();
  crowd_->crowd = dtAllocCrowd();
  crowd_->capacity = std::max(kInitialCrowd, static_cast<int>(agents_.size() + obstacles_.size()) * 2);
  crowd_->maxAgentRadius = kCrowdMaxRadius;
  if (!crowd_->crowd || !crowd_->crowd->init(crowd_->capacity, kCrowdMaxRadius, world_->mesh)) {
    Log::Error("navigation: the crowd could not be created");
    crowd_.reset();
  } else {
    SetAvoidanceLevels(crowd_->crowd);
    for (NavMeshObstacle* o : obstacles_) SyncObstacle(o);
    for (NavMeshAgent* a : agents_) PlaceAgent(a);
  }
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("navigation: {} polygons in {:.1f} ms ({:.1f} ms voxelising)", polygonCount(), lastBuildMs_,
            std::chrono::duration<double, std::milli>(layersDone - start).count());
  return true;
}

void NavSystem::ScanScene() {
  Engine* e = Engine::Get();
  for (NavMeshAgent* a : LiveComponents<NavMeshAgent>(*e))
    if (a->enabled() && !a->system_) Register(a);
  for (NavMeshObstacle* o : LiveComponents<NavMeshObstacle>(*e))
    if (o->enabled() && !o->system_) Register(o);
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

// ---------------------------------------------------------------- agents

namespace {

dtCrowdAgentParams AgentParams(NavMeshAgent* a, float obstacleReach, float speedCap) {
  auto clampField = [a](float& v, float lo, float hi, const char* what) {
    if (!std::isfinite(v) || v < lo || v > hi) {
      Refuse(a, what);
      v = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    }
  };
  clampField(a->speed, 0.0f, 1000.0f, "agent speed out of range; clamped");
  clampField(a->acceleration, 0.0f, 10000.0f, "agent acceleration out of range; clamped");
  clampField(a->radius, kMinRadius, kCrowdMaxRadius, "agent radius out of range; clamped");
  clampField(a->height, 0.1f, 100.0f, "agent height out of range; clamped");
  clampField(a->stoppingDistance, 0.0f, 1.0e6f, "agent stopping distance out of range; clamped");
  clampField(a->angularSpeed, 0.0f, 1.0e6f, "agent angular speed out of range; clamped");
  a->avoidancePriority = std::clamp(a->avoidancePriority, 0, 99);

  dtCrowdAgentParams p{};
  p.radius = a->radius;
  p.height = a->height;
  p.maxSpeed = std::min(a->speed, speedCap);
  p.maxAcceleration = a->acceleration;
  p.collisionQueryRange = a->radius * 12.0f + obstacleReach;
  p.pathOptimizationRange = a->radius * 30.0f;
  // The crowd has no priorities; an important agent (low number) keeps its line by pushing
  // away from neighbours less, an unimportant one gives way more.
  p.separationWeight = 4.0f * static_cast<float>(a->avoidancePriority) / 99.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  const int level = static_cast<int>(a->obstacleAvoidanceType);
  if (level >= 1 && level <= 4) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(level - 1);
  }
  return p;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxSpeed == b.maxSpeed &&
         a.maxAcceleration == b.maxAcceleration && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
         a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType;
}

}  // namespace

namespace {

// Metres along the crowd's next corners; exact when the last corner is the end of the path.
float CornerDistance(const dtCrowdAgent* ag, bool& exact) {
  float d = 0.0f;
  const float* prev = ag->npos;
  for (int i = 0; i < ag->ncorners; ++i) {
    d += dtVdist(prev, &ag->cornerVerts[i * 3]);
    prev = &ag->cornerVerts[i * 3];
  }
  exact = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
  return d;
}

}  // namespace

float NavSystem::BrakingSpeed(const NavMeshAgent* agent) const {
  // The crowd brakes only over its last two radii, too late for a fast walker with little
  // acceleration; brake early enough to halt at the stopping distance.
  if (!agent->autoBraking || agent->state_ != NavMeshAgent::State::Moving) return Mathf::Infinity;
  bool exact = false;
  const float d = CornerDistance(crowd_->crowd->getAgent(agent->crowdIndex_), exact);
  if (!exact) return Mathf::Infinity;
  const float left = std::max(0.0f, d - agent->stoppingDistance);
  return std::sqrt(2.0f * agent->acceleration * left) + 0.1f;
}

float NavSystem::ObstacleReach() const {
  float r = 0.0f;
  for (const NavMeshObstacle* o : obstacles_)
    if (o->crowdIndex_ >= 0) r = std::max(r, o->syncedRadius_);
  return r;
}

void NavSystem::PlaceAgent(NavMeshAgent* agent) {
  if (!crowd_ || agent->crowdIndex_ >= 0) return;
  Transform* t = agent->transform();
  const Vector3 pos = t->position();
  if (!Finite(pos)) {
    Refuse(agent, "agent position is not finite; it is not placed on the navigation mesh");
    return;
  }
  dtPolyRef ref = 0;
  Vector3 point;
  if (!world_->Nearest(pos, Vector3(kPlaceSearch, kPlaceSearch, kPlaceSearch), ref, point)) {
    Refuse(agent, "agent is not near the navigation mesh");
    return;
  }
  const dtCrowdAgentParams params = AgentParams(agent, ObstacleReach(), Mathf::Infinity);
  const float p[3] = {point.x, point.y, point.z};
  int idx = crowd_->crowd->addAgent(p, &params);
  if (idx < 0) {
    GrowCrowd();
    idx = crowd_->crowd->addAgent(p, &params);
  }
  if (idx < 0) {
    Refuse(agent, "agent could not join the crowd");
    return;
  }
  agent->crowdIndex_ = idx;
  t->set_position(point);
  agent->writtenPosition_ = point;
  agent->writtenVersion_ = t->version();
}

void NavSystem::RemoveFromCrowd(NavMeshAgent* agent) {
  if (crowd_ && agent->crowdIndex_ >= 0) crowd_->crowd->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
}

void NavSystem::GrowCrowd() {
  auto next = std::make_unique<NavCrowd>();
  next->crowd = dtAllocCrowd();
  next->capacity = crowd_->capacity * 2;
  next->maxAgentRadius = crowd_->maxAgentRadius;
  if (!next->crowd || !next->crowd->init(next->capacity, next->maxAgentRadius, world_->mesh)) {
    Log::Error("navigation: the crowd could not grow past {} agents", crowd_->capacity);
    return;
  }
  SetAvoidanceLevels(next->crowd);
  // Members keep their places and velocities; walkers ask for their paths again.
  auto move = [&](int& index) {
    if (index < 0) return;
    const dtCrowdAgent* old = crowd_->crowd->getAgent(index);
    index = next->crowd->addAgent(old->npos, &old->params);
    if (index >= 0) dtVcopy(next->crowd->getEditableAgent(index)->vel, old->vel);
  };
  for (NavMeshObstacle* o : obstacles_) move(o->crowdIndex_);
  for (NavMeshAgent* a : agents_) move(a->crowdIndex_);
  crowd_ = std::move(next);
  for (NavMeshAgent* a : agents_)
    if (a->state_ == NavMeshAgent::State::Moving) RequestTarget(a);
}

bool NavSystem::RequestTarget(NavMeshAgent* agent) {
  agent->distanceFrame_ = UINT64_MAX;
  if (!world_ || !crowd_ || agent->crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  dtPolyRef ref = 0;
  Vector3 point;
  const Vector3 snap(kTargetSnap, std::max(kTargetSnap, agent->height), kTargetSnap);
  if (!world_->Nearest(agent->destination_, snap, ref, point)) {
    Refuse(agent, "destination is not near the navigation mesh; the agent stays");
    agent->state_ = NavMeshAgent::State::Unreachable;
    crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
    return false;
  }
  // Right after tiles were rebuilt the crowd still holds the old polygon; look it up afresh.
  dtPolyRef from = ag->corridor.getFirstPoly();
  if (!world_->mesh->isValidPolyRef(from)) {
    Vector3 here;
    world_->Nearest(ToVec(ag->npos), Vector3(agent->radius * 2.0f, agent->height, agent->radius * 2.0f), from, here);
  }
  if (world_->Island(ref) != world_->Island(from)) {
    // The crowd would walk to the nearest reachable spot; the game expects the agent to wait.
    agent->state_ = NavMeshAgent::State::Unreachable;
    crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
    return false;
  }
  agent->destination_ = point;
  agent->state_ = NavMeshAgent::State::Moving;
  agent->coasting_ = false;
  if (agent->isStopped) {
    agent->stoppedApplied_ = true;
    crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
  } else {
    agent->stoppedApplied_ = false;
    crowd_->crowd->requestMoveTarget(agent->crowdIndex_, ref, &point.x);
  }
  return true;
}

bool NavSystem::SetDestination(NavMeshAgent* agent, const Vector3& target) {
  if (!Finite(target)) {
    Refuse(agent, "destination is not finite; ignored");
    return false;
  }
  if (agent->crowdIndex_ < 0) PlaceAgent(agent);
  if (agent->crowdIndex_ < 0) {
    Refuse(agent, "agent is not on a navigation mesh; destination ignored");
    return false;
  }
  agent->destination_ = target;
  return RequestTarget(agent);
}

void NavSystem::ResetPath(NavMeshAgent* agent) {
  agent->distanceFrame_ = UINT64_MAX;
  if (crowd_ && agent->crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
  agent->state_ = NavMeshAgent::State::None;
  agent->coasting_ = false;
}

bool NavSystem::Warp(NavMeshAgent* agent, const Vector3& position) {
  if (!Finite(position)) {
    Refuse(agent, "warp position is not finite; ignored");
    return false;
  }
  RemoveFromCrowd(agent);
  agent->distanceFrame_ = UINT64_MAX;
  agent->transform()->set_position(position);
  agent->state_ = NavMeshAgent::State::None;
  agent->coasting_ = false;
  PlaceAgent(agent);
  return agent->crowdIndex_ >= 0;
}

void NavSystem::SyncAgentBeforeStep(NavMeshAgent* agent) {
  Transform* t = agent->transform();
  if (agent->crowdIndex_ < 0) return;
  if (t->version() != agent->writtenVersion_) {
    // Someone else moved the object (a parent, a script): the agent jumps there and walks on.
    const Vector3 pos = t->position();
    if ((pos - agent->writtenPosition_).sqrMagnitude() > 1e-6f) {
      const auto state = agent->state_;
      RemoveFromCrowd(agent);
      PlaceAgent(agent);
      if (agent->crowdIndex_ < 0) return;
      if (state == NavMeshAgent::State::Moving) RequestTarget(agent);
    }
    agent->writtenVersion_ = t->version();
  }
  dtCrowd* crowd = crowd_->crowd;
  const dtCrowdAgentParams params = AgentParams(agent, ObstacleReach(), BrakingSpeed(agent));
  if (!SameParams(params, crowd->getAgent(agent->crowdIndex_)->params))
    crowd->updateAgentParameters(agent->crowdIndex_, &params);
  if (agent->isStopped != agent->stoppedApplied_) {
    agent->stoppedApplied_ = agent->isStopped;
    if (agent->isStopped)
      crowd->resetMoveTarget(agent->crowdIndex_);
    else if (agent->state_ == NavMeshAgent::State::Moving)
      RequestTarget(agent);
  }
}

void NavSystem::FinishAgentStep(NavMeshAgent* agent, float dt) {
  if (agent->crowdIndex_ < 0) return;
  dtCrowd* crowd = crowd_->crowd;
  const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex_);
  if (!ag->active) return;
  if (agent->state_ == NavMeshAgent::State::Moving && !agent->isStopped) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      agent->state_ = NavMeshAgent::State::Unreachable;
      crowd->resetMoveTarget(agent->crowdIndex_);
    } else if (agent->coasting_) {
      const Vector3 to = agent->destination_ - ToVec(ag->npos);
      const float d = Vector3(to.x, 0.0f, to.z).magnitude();
      if (d <= std::max({agent->stoppingDistance, kArriveEpsilon, agent->speed * dt})) {
        agent->state_ = NavMeshAgent::State::Arrived;
        agent->coasting_ = false;
        crowd->resetMoveTarget(agent->crowdIndex_);
      } else {
        const Vector3 v = Vector3(to.x, 0.0f, to.z) * (agent->speed / d);
        crowd->requestMoveVelocity(agent->crowdIndex_, &v.x);
      }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      bool exact = false;
      const float d = CornerDistance(ag, exact);
      if (exact && d <= agent->stoppingDistance + kArriveEpsilon) {
        agent->state_ = NavMeshAgent::State::Arrived;
        crowd->resetMoveTarget(agent->crowdIndex_);
      } else if (exact && !agent->autoBraking && ag->ncorners == 1 && d <= agent->radius * 2.0f) {
        // The crowd brakes over its last two radii; without braking walk straight in at speed.
        agent->coasting_ = true;
        const Vector3 to = ToVec(&ag->cornerVerts[0]) - ToVec(ag->npos);
        const Vector3 v = Vector3(to.x, 0.0f, to.z).normalized() * agent->speed;
        crowd->requestMoveVelocity(agent->crowdIndex_, &v.x);
      }
    }
  }

  Transform* t = agent->transform();
  const Vector3 pos = ToVec(ag->npos);
  if ((pos - agent->writtenPosition_).sqrMagnitude() > 0.0f) t->set_position(pos);
  agent->writtenPosition_ = pos;
  const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
  if (agent->updateRotation && flat.sqrMagnitude() > 1e-4f && dt > 0.0f) {
    const Quaternion want = Quaternion::LookRotation(flat);
    t->set_rotation(Quaternion::RotateTowards(t->rotation(), want, agent->angularSpeed * dt));
  }
  agent->writtenVersion_ = t->version();
}

float NavSystem::RemainingDistance(const NavMeshAgent* agent) const {
  using State = NavMeshAgent::State;
  if (agent->state_ == State::None || agent->state_ == State::Unreachable || !crowd_ || agent->crowdIndex_ < 0)
    return Mathf::Infinity;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  const Vector3 pos = ToVec(ag->npos);
  if (agent->state_ == State::Arrived || agent->coasting_ || agent->isStopped ||
      ag->targetState != DT_CROWDAGENT_TARGET_VALID)
    return (agent->destination_ - pos).magnitude();
  bool exact = false;
  const float near = CornerDistance(ag, exact);
  if (exact) return near;
  // Past the crowd's few corners: walk the whole corridor.
  std::vector<float> straight(kMaxStraight * 3);
  int n = 0;
  const float* target = ag->corridor.getTarget();
  world_->query->findStraightPath(ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(),
                                  straight.data(), nullptr, nullptr, &n, kMaxStraight);
  float d = 0.0f;
  const float* prev = ag->npos;
  for (int i = 0; i < n; ++i) {
    d += dtVdist(prev, &straight[static_cast<size_t>(i) * 3]);
    prev = &straight[static_cast<size_t>(i) * 3];
  }
  return d + (agent->destination_ - ToVec(target)).magnitude();
}

Vector3 NavSystem::AgentVelocity(const NavMeshAgent* agent, bool desired) const {
  if (!crowd_ || agent->crowdIndex_ < 0) return Vector3::zero;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  return ToVec(desired ? ag->dvel : ag->vel);
}

Vector3 NavSystem::SteeringTarget(const NavMeshAgent* agent) const {
  if (!crowd_ || agent->crowdIndex_ < 0) return agent->transform()->position();
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  return ag->ncorners > 0 ? ToVec(ag->cornerVerts) : ToVec(ag->npos);
}

bool NavSystem::IsOnNavMesh(const NavMeshAgent* agent) const {
  if (!crowd_ || agent->crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavSystem::ReplanAll() {
  for (NavMeshAgent* a : agents_)
    if (a->state_ == NavMeshAgent::State::Moving || a->state_ == NavMeshAgent::State::Unreachable) RequestTarget(a);
}

// ---------------------------------------------------------------- obstacles

void NavSystem::ClearObstacle(NavMeshObstacle* o) {
  if (crowd_ && o->crowdIndex_ >= 0) crowd_->crowd->removeAgent(o->crowdIndex_);
  o->crowdIndex_ = -1;
  if (world_ && o->carveRef_) {
    world_->Remove(o->carveRef_);
    meshChanged_ = true;
  }
  o->carveRef_ = 0;
}

void NavSystem::SyncObstacle(NavMeshObstacle* o) {
  if (!world_) return;
  Transform* t = o->transform();
  const bool placed = o->crowdIndex_ >= 0 || o->carveRef_ != 0;
  if (placed && t->version() == o->syncedVersion_ && o->center == o->syncedCenter_ && o->size == o->syncedSize_ &&
      o->radius == o->syncedRadius_ && o->height == o->syncedHeight_ && o->carving == o->syncedCarving_ &&
      o->shape == o->syncedShape_)
    return;
  ClearObstacle(o);
  o->syncedVersion_ = t->version();
  o->syncedCenter_ = o->center, o->syncedSize_ = o->size;
  o->syncedRadius_ = o->radius, o->syncedHeight_ = o->height;
  o->syncedCarving_ = o->carving, o->syncedShape_ = o->shape;

  const Vector3 c = t->TransformPoint(o->center);
  const Vector3 s = t->lossyScale();
  const float r = o->radius * HorizontalScale(t), h = o->height * std::fabs(s.y);
  if (!Finite(c)) {
    Refuse(o, "obstacle position is not finite; ignored");
    return;
  }
  if (o->carving && o->shape == NavMeshObstacleShape::Box) {
    const Vector3 half(std::fabs(o->size.x * s.x) * 0.5f, std::fabs(o->size.y * s.y) * 0.5f,
                       std::fabs(o->size.z * s.z) * 0.5f);
    if (!Finite(half) || half.x <= 0.0f || half.z <= 0.0f) {
      Refuse(o, "obstacle box size must be positive and finite; ignored");
      return;
    }
    NavBox b{c, Vector3(half.x, std::max(half.y, 0.1f), half.z), YawOf(t)};
    o->carveRef_ = world_->AddBox(b);
    if (!o->carveRef_) Refuse(o, "obstacle could not be cut out of the navigation mesh");
    meshChanged_ = true;
    return;
  }
  if (!std::isfinite(r) || r <= 0.0f || !std::isfinite(h) || h <= 0.0f) {
    Refuse(o, "obstacle radius and height must be positive and finite; ignored");
    return;
  }
  if (o->carving) {
    o->carveRef_ = world_->AddCylinder(Vector3(c.x, c.y - h * 0.5f, c.z), r, h);
    if (!o->carveRef_) Refuse(o, "obstacle could not be cut out of the navigation mesh");
    meshChanged_ = true;
    return;
  }
  if (!crowd_) return;
  // A member of the crowd that never moves and looks for no neighbours: others avoid and push
  // off it, nothing pushes it.
  dtCrowdAgentParams p{};
  p.radius = r;
  p.height = std::max(h, 0.1f);
  p.collisionQueryRange = 0.0f;
  p.pathOptimizationRange = 0.0f;
  const float pos[3] = {c.x, c.y, c.z};
  int idx = crowd_->crowd->addAgent(pos, &p);
  if (idx < 0) {
    GrowCrowd();
    idx = crowd_->crowd->addAgent(pos, &p);
  }
  if (idx < 0) Refuse(o, "obstacle could not join the crowd");
  o->crowdIndex_ = idx;
}

void NavSystem::SyncTrackedBoxes() {
  for (TrackedBox& tb : tracked_) {
    BoxCollider* c = tb.collider.get();
    const bool on = c && c->isActiveAndEnabled();
    if (!on && tb.handle) {
      world_->Remove(tb.handle);
      tb.handle = 0;
      meshChanged_ = true;
    } else if (on && !tb.handle) {
      NavBox b;
      if (ColliderBox(c, b)) tb.handle = world_->AddBox(b);
      meshChanged_ = true;
    }
  }
  std::erase_if(tracked_, [](const TrackedBox& tb) { return !tb.collider.get(); });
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
  if (upToDate && meshChanged_) {
    meshChanged_ = false;
    world_->ComputeIslands();
    ReplanAll();
  }
  if (!crowd_) return;
  for (NavMeshAgent* a : agents_) SyncAgentBeforeStep(a);
  if (dt > 0.0f) crowd_->crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) FinishAgentStep(a, dt);
}

// ---------------------------------------------------------------- queries

bool NavSystem::SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!world_ || !Finite(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
  const Vector3 size = world_->boundsMax - world_->boundsMin;
  const float reach = std::max(maxDistance, 1e-3f);
  const Vector3 ext(std::min(reach, size.x), std::min(reach, size.y + reach), std::min(reach, size.z));
  dtPolyRef ref = 0;
  Vector3 point;
  if (!world_->Nearest(position, ext, ref, point)) return false;
  const float d = (point - position).magnitude();
  if (d > maxDistance) return false;
  hit.position = point;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavSystem::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const {
  path = NavMeshPath{};
  if (!world_ || !Finite(source) || !Finite(target)) return false;
  const Vector3 snap(kTargetSnap, kTargetSnap, kTargetSnap);
  dtPolyRef from = 0, to = 0;
  Vector3 a, b;
  if (!world_->Nearest(source, snap, from, a) || !world_->Nearest(target, snap, to, b)) return false;
  if (world_->Island(from) != world_->Island(to)) return false;
  constexpr int kMaxPolys = 2048;
  std::vector<dtPolyRef> polys(kMaxPolys);
  int np = 0;
  const dtStatus st = world_->query->findPath(from, to, &a.x, &b.x, &world_->filter, polys.data(), &np, kMaxPolys);
  if (dtStatusFailed(st) || np == 0) return false;
  std::vector<float> straight(kMaxStraight * 3);
  int n = 0;
  const Vector3 end = polys[static_cast<size_t>(np) - 1] == to ? b : a;
  world_->query->findStraightPath(&a.x, &end.x, polys.data(), np, straight.data(), nullptr, nullptr, &n, kMaxStraight);
  for (int i = 0; i < n; ++i) path.corners.push_back(ToVec(&straight[static_cast<size_t>(i) * 3]));
  path.status =
      polys[static_cast<size_t>(np) - 1] == to ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return path.status == NavMeshPathStatus::PathComplete;
}

// ---------------------------------------------------------------- debug view

void NavSystem::DebugLines(std::vector<NavDebugLine>& out) const {
  if (!world_) return;
  const Color boundary(0.9f, 0.3f, 0.2f, 1.0f), inner(0.2f, 0.5f, 0.9f, 0.5f), route(1.0f, 0.9f, 0.2f, 1.0f);
  const Vector3 lift(0.0f, 0.05f, 0.0f);
  const dtNavMesh* m = world_->mesh;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (!t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p) {
      const dtPoly& poly = t->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      for (int j = 0; j < poly.vertCount; ++j) {
        const unsigned short nei = poly.neis[j];
        // Shared inner edges once, from the lower-numbered side.
        if (nei && !(nei & DT_EXT_LINK) && nei - 1 < p) continue;
        const Vector3 a = ToVec(&t->verts[poly.verts[j] * 3]) + lift;
        const Vector3 b = ToVec(&t->verts[poly.verts[(j + 1) % poly.vertCount] * 3]) + lift;
        out.push_back({a, b, nei ? inner : boundary});
      }
    }
  }
  if (!crowd_) return;
  for (const NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
    Vector3 prev = ToVec(ag->npos) + lift;
    for (int c = 0; c < ag->ncorners; ++c) {
      const Vector3 next = ToVec(&ag->cornerVerts[c * 3]) + lift;
      out.push_back({prev, next, route});
      prev = next;
    }
  }
}

}  // namespace engine
