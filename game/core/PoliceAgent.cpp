/*
 * Drives a police officer that walks the navigation mesh and, outside the safe area, catches
 * followers or a leader with none left. Awake leaves the navigation agent off until Init switches
 * it on and sets the catch radius. From then on Update picks destinations through UpdateTarget,
 * tries a catch through CheckCatch and adds up the time spent in the next safe circle until the
 * officer removes itself. `isInSafeArea` is refreshed before a destination is chosen and decides
 * between heading outwards and patrolling or guarding.
 */
#include "game/core/PoliceAgent.h"

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/utils/AccumulatedTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/PathManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorUtils::AccumulatedTime;
using QorUtils::MyRandom;

ENGINE_COMPONENT(PoliceAgent);

namespace {
constexpr float kDangerRingScale = 0.8f;  // of the catch radius
constexpr float kArrivedMetres = 0.1f;    // remaining path at which a new destination is chosen
constexpr float kOutwardMetres = 10.0f;   // how far a step out of the ring aims
// The three CD values are seconds loaded into `updateLogicCD`, the longest wait before a
// destination is chosen again; arriving earlier also triggers a choice.
constexpr float kOutwardCD = 2.0f;
constexpr float kPatrolCD = 4.0f;
constexpr float kGuardCD = 2.0f;
constexpr float kPatrolWanderScale = 10.0f;  // of monitorRadius, when no road leads out
constexpr float kSafeCircleSeconds = 3.0f;   // in the next safe circle before the officer leaves
constexpr float kMeshSearchMetres = 10.0f;   // how far from a destination the walkable ground is looked for

// A random offset inside a sphere of `radius`, on the ground: the officer walks on the plane, and
// a destination high above or below it is not on the navigation mesh.
Vector3 GroundScatter(float radius) {
  Vector3 v = Random::insideUnitSphere() * radius;
  v.y = 0.0f;
  return v;
}

// A flat ring of unit outer radius lying on the ground, drawn from both sides.
std::shared_ptr<Mesh> DangerRingMesh() {
  // Built on first use and then shared by every ring that has no mesh of its own.
  static std::shared_ptr<Mesh> mesh = [] {
    constexpr int kSegments = 48;
    constexpr float kInner = 0.82f;
    auto m = std::make_shared<Mesh>();
    m->name = "PoliceDangerRing";
    // The loop runs to 48 inclusive, giving 49 pairs or 98 vertices. The last pair repeats the
    // angle of the first and closes the ring without wrapping indices.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
      const float c = std::cos(a), s = std::sin(a);
      m->vertices.emplace_back(c, 0.0f, s);
      m->vertices.emplace_back(c * kInner, 0.0f, s * kInner);
    }
    for (int i = 0; i < kSegments; ++i) {
      // Even indices lie on the outer edge and odd ones on the inner. Segment 0 joins 0, 1, 2 and
      // 1, 3, 2, so the 48 segments make 288 indices.
      const uint32_t o = 2 * i;
      for (uint32_t idx : {o, o + 1, o + 2, o + 1, o + 3, o + 2}) m->triangles.push_back(idx);
    }
    m->normals.assign(m->vertices.size(), Vector3::up);
    m->Apply();
    return m;
  }();
  return mesh;
}

// One material serves all rings that lack their own, so changing it alters each of them.
std::shared_ptr<Material> DangerRingMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = Material::CreateFade(Color(1.0f, 0.15f, 0.12f, 1.0f));
    m->name = "PoliceDangerRing";
    m->doubleSided = true;
    m->SetFloat("_AlphaScale", 0.45f);
    return m;
  }();
  return material;
}
}  // namespace

void PoliceAgent::Awake() {
  agentModel = GetComponent<AgentModel>();
  agent = GetComponent<NavMeshAgent>();
  // The officer must not walk off before it knows its post.
  if (NavMeshAgent* nav = agent.get()) {
    // With no stopping distance the officer walks right up to its destination, so the remaining
    // path can fall to `kArrivedMetres` and trigger the next choice.
    nav->stoppingDistance = 0.0f;
    nav->set_enabled(false);
  }
}

bool PoliceAgent::isMoving() const {
  const NavMeshAgent* nav = agent.get();
  return nav && !nav->isStopped;
}

// Only the model reacts at once. The navigation agent is stopped or released by Update, which
// reads `isLockState`.
void PoliceAgent::SetLockState(bool pause) {
  if (AgentModel* m = agentModel.get()) {
    if (pause)
      m->StopMove();
    else
      m->StartMove();
  }
  isLockState = pause;
}

void PoliceAgent::Init(const GameObject* model, float range) {
  if (NavMeshAgent* nav = agent.get()) {
    // Enabled before the mesh test below, which asks the running agent whether it found ground.
    nav->set_enabled(true);
    if (!nav->isOnNavMesh() && !offMeshLogged_) {
      offMeshLogged_ = true;
      const Vector3 p = transform()->position();
      Log::Warning("PoliceAgent: {} appeared off the navigation mesh at ({:.1f}, {:.1f}); it stands where it is",
                   gameObject()->name(), p.x, p.z);
    }
  }
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  // Has to be set before ShowDangerRing, which scales the ring by it.
  sensorRange = range;
  gameObject()->layer = Layers::NameToLayer("Police");
  if (AgentModel* m = agentModel.get()) m->StartMove();
  monitorRadius = ConfigManager::PoliceStayRange;
  targetPos = transform()->position() + GroundScatter(monitorRadius);
  if (Transform* ring = dangerRing.get()) {
    ring->gameObject()->SetActive(ConfigManager::UsePoliceAreaEffect);
    if (ConfigManager::UsePoliceAreaEffect) ShowDangerRing();
  }
}

// Expects `dangerRing` to be set; Init checks that before calling.
void PoliceAgent::ShowDangerRing() {
  Transform* ring = dangerRing.get();
  // The mesh has an outer radius of 1, so the scale is the radius: a `sensorRange` of 5 gives 5 *
  // 0.8 = 4.
  ring->set_localScale(Vector3::one * (kDangerRingScale * sensorRange));
  auto* r = ring->gameObject()->GetComponent<MeshRenderer>();
  if (!r) r = ring->gameObject()->AddComponent<MeshRenderer>();
  // Only what is missing is filled in, so a mesh or material already on the renderer is kept.
  if (!r->mesh) r->mesh = DangerRingMesh();
  if (!r->sharedMaterial) r->sharedMaterial = DangerRingMaterial();
  r->shadowCastingMode = ShadowCastingMode::Off;
  r->receiveShadows = false;
}

// Returns the agent only when it can take orders: enabled, active and standing on the mesh. On
// null, callers skip the walking part, so an officer off the mesh can still catch from where it
// stands.
NavMeshAgent* PoliceAgent::ActiveAgent() const {
  NavMeshAgent* nav = agent.get();
  return nav && nav->enabled() && nav->gameObject()->activeInHierarchy() && nav->isOnNavMesh() ? nav : nullptr;
}

void PoliceAgent::Update() {
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  const bool stop = !level || !level->GameReady || (registry && registry->PauseAllMove) || isLockState;
  if (stop != isPauseOrStop) {
    isPauseOrStop = stop;
    if (NavMeshAgent* nav = ActiveAgent()) nav->isStopped = stop;
  }
  if (stop) return;
  const float dt = Time::deltaTime;
  isInSafeArea = CheckSafeInArea(transform()->position(), 0.0f);

  if (NavMeshAgent* nav = ActiveAgent()) {
    if (updateLogicCD > 0.0f) updateLogicCD -= dt;
    nav->speed = speed;
    // Inside the safe area the target is renewed every frame and stays ahead of the officer. After
    // it steps out, the countdown loaded last keeps it going outwards for up to two seconds.
    if (isInSafeArea) UpdateTarget();
    if (AccumulatedTime::RunOut(updateLogicCD)) {
      updateLogicCD = 0.0f;
      UpdateTarget();
    } else if (nav->remainingDistance() <= kArrivedMetres) {
      UpdateTarget();
    }
  }

  CheckCatch();

  if (WeedRingManager* ring = WeedRingManager::Instance();
      ring && ring->IsInSafeCircle(transform()->position(), 0.0f)) {
    // Separate stays add up: two seconds now and one second later together reach the three-second
    // limit.
    inSafeTime += dt;
    if (AccumulatedTime::Reached(inSafeTime, kSafeCircleSeconds)) DestorySelf();
  }
}

void PoliceAgent::UpdateTarget() {
  const Vector3 position = transform()->position();
  if (isInSafeArea) {
    const WeedRingManager* ring = WeedRingManager::Instance();
    const Vector3 centre = ring ? ring->curDamagePoint : Vector3::zero;
    Vector3 away = position - centre;
    away.y = 0.0f;
    // With the centre at the origin and the officer at (30, 0, 40), the direction is (0.6, 0, 0.8)
    // and the target (36, 0, 48).
    targetPos = position + away.normalized() * kOutwardMetres;
    updateLogicCD = kOutwardCD;
  } else if (isMoveFromRoad) {
    // Candidates are the road points linked to the closest one that lie outside the safe area.
    // Without any, the officer wanders within ten times `monitorRadius`.
    std::vector<Vector3> candidates;
    if (PathManager* paths = PathManager::Instance())
      if (const PathManager::Point* p = paths->GetClosestPoint(position, false))
        for (int id : p->closePoints) {
          if (id < 0) continue;
          if (const PathManager::Point* next = paths->GetPoint(id); next && !CheckSafeInArea(next->position, 0.0f))
            candidates.push_back(next->position);
        }
    if (candidates.empty()) candidates.push_back(position + GroundScatter(monitorRadius * kPatrolWanderScale));
    targetPos = MyRandom::List(candidates);
    updateLogicCD = kPatrolCD;
  } else {
    // A zero vector stands for no post: the officer keeps its current destination and no new
    // countdown is loaded.
    if (monitorPosition == Vector3::zero) return;
    targetPos = monitorPosition + GroundScatter(monitorRadius);
    updateLogicCD = kGuardCD;
  }
  // Destinations in a building or out at sea go to the nearest walkable point; with none near,
  // the officer keeps its current way.
  NavMeshAgent* nav = ActiveAgent();
  NavMeshHit hit;
  // The agent receives the walkable point, while `targetPos` keeps the one originally chosen.
  if (nav && NavMesh::SamplePosition(targetPos, kMeshSearchMetres, hit, NavMesh::AllAreas))
    nav->SetDestination(hit.position);
}

bool PoliceAgent::CheckCatch() {
  // The pause runs down off screen as well, and the call that brings it to zero still catches
  // nothing.
  if (checkColliderCD > 0.0f) {
    checkColliderCD = std::max(0.0f, checkColliderCD - Time::deltaTime);
    return false;
  }
  // Catches play out on screen only.
  const AgentModel* m = agentModel.get();
  if (!m || !m->IsVisible()) return false;
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return false;
  _results.fill(nullptr);
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), sensorRange, _results,
                                               static_cast<uint32_t>(registry->GetPoliceLayerMask()));
  bool caught = false;
  for (int i = 0; i < n && !caught; ++i) {
    Collider* hit = _results[i];
    if (!hit) continue;
    GameObject* go = hit->gameObject();
    if (go->CompareTag("Npc")) {
      NpcAgent* npc = go->GetComponent<NpcAgent>();
      PlayerAgent* leader = npc ? npc->leader.get() : nullptr;
      // A follower is caught only when both it and its leader are outside the safe area and the
      // leader's `damageDestroyChildCD` has run out.
      if (leader && npc->currentState == NpcAgent::State::Following &&
          !CheckSafeInArea(npc->transform()->position(), 0.0f) &&
          !CheckSafeInArea(leader->transform()->position(), 0.0f) && leader->damageDestroyChildCD <= 0.0f) {
        npc->KillSelf();
        caught = true;
      }
    } else if (go->CompareTag("Player")) {
      PlayerAgent* leader = go->GetComponent<PlayerAgent>();
      if (leader && !CheckSafeInArea(leader->transform()->position(), 0.0f)) {
        leader->KillSelf();  // removes it only when no follower is left
        // Set whether or not KillSelf removed the leader, so reaching one that still has followers
        // also ends the search and starts the pause.
        caught = true;
      }
    }
  }
  _results.fill(nullptr);
  // The pause follows a catch only; after a miss the next running frame tries again.
  if (caught) checkColliderCD = ConfigManager::PoliceSensorDuration;
  return caught;
}

void PoliceAgent::DestorySelf() {
  // The registry lets go of the officer first, so that it does not keep an entry for an object
  // about to be destroyed.
  if (AgentManager* registry = AgentManager::Instance()) registry->RemovePolice(this);
  Object::Destroy(gameObject());
}
