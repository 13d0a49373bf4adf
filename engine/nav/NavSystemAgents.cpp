/*
 * Drives the agents as members of a Detour crowd: settings and outside moves go in before the
 * crowd update, positions and headings come out after it. The module keeps its own state per
 * agent; RequestTarget sets it to Moving or Unreachable, and FinishAgentStep ends a walk. A
 * `crowdIndex_` below zero means the agent is not in the crowd. `writtenPosition_` and
 * `writtenVersion_` record the module's last transform write, which is how moves made by others
 * are told apart.
 */
#include <DetourCommon.h>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavSystemSupport.h"

namespace engine {

using namespace navsys;

// ---------------------------------------------------------------- agents

namespace {

// The avoidance obstacle on an agent's own object, when there is one. It travels with the agent,
// so as a crowd member of its own it would shove its agent away every step; the agent carries
// its footprint instead.
const NavMeshObstacle* CarriedObstacle(const NavMeshAgent* a) {
  const auto* o = a->GetComponent<NavMeshObstacle>();
  // A carving obstacle does not count here, because it cuts the mesh instead of joining the crowd.
  return o && o->isActiveAndEnabled() && !o->carving ? o : nullptr;
}

// Translates the component's fields into crowd parameters. Out-of-range values are corrected in
// the component itself, so a bad value is reported when it is met and not again on the next step.
// `speedCap` lowers the top speed for braking; infinity leaves the agent's own speed in force.
dtCrowdAgentParams AgentParams(NavMeshAgent* a, float obstacleReach, float speedCap) {
  auto clampField = [a](float& v, float lo, float hi, const char* what) {
    // NaN fails both comparisons and would pass through std::clamp unchanged, so it is tested
    // separately and becomes the lower limit. An infinite speed becomes 1000.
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
  if (const NavMeshObstacle* o = CarriedObstacle(a))
    p.radius = std::clamp(o->radius * HorizontalScale(o->transform()), a->radius, kCrowdMaxRadius);
  p.height = a->height;
  p.maxSpeed = std::min(a->speed, speedCap);
  p.maxAcceleration = a->acceleration;
  // The crowd finds neighbours by the distance between centres, so the largest standing obstacle's
  // radius is added; otherwise a wide one would be noticed too late. A radius of 0.5 and a reach
  // of 3 give 9 metres.
  p.collisionQueryRange = a->radius * 12.0f + obstacleReach;
  p.pathOptimizationRange = a->radius * 30.0f;
  // The crowd has no priorities; an important agent (low number) keeps its line by pushing
  // away from neighbours less, an unimportant one gives way more.
  p.separationWeight = 4.0f * static_cast<float>(a->avoidancePriority) / 99.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  const int level = static_cast<int>(a->obstacleAvoidanceType);
  // Levels 1 to 4 select the crowd's avoidance presets 0 to 3. With any other level the flag stays
  // off and the agent only separates from its neighbours.
  if (level >= 1 && level <= 4) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(level - 1);
  }
  return p;
}

// Exact float comparison is enough here: unchanged fields go through the same arithmetic and give
// identical results. A field that AgentParams starts to fill must be added here too, or its
// changes will not reach the crowd.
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
  // The crowd holds only the next few corners, so an inexact result is the length of the first
  // part of the path, not the whole. Without corners the result is 0 and not exact.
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
  // The end of the path is not among the known corners yet, so it is too early to brake.
  if (!exact) return Mathf::Infinity;
  const float left = std::max(0.0f, d - agent->stoppingDistance);
  // This is the highest speed from which the agent can still stop in the distance left, v =
  // sqrt(2as). Acceleration 8 with 4 metres left gives 8.1. The extra 0.1 keeps the cap above
  // zero, so the agent creeps the last bit instead of stalling short of its goal.
  return std::sqrt(2.0f * agent->acceleration * left) + 0.1f;
}

float NavSystem::ObstacleReach() const {
  float r = 0.0f;
  for (const NavMeshObstacle* o : obstacles_)
    if (o->crowdIndex_ >= 0) r = std::max(r, o->syncedRadius_);
  return r;
}

// Snaps the agent to the nearest mesh point and adds it to the crowd. On every failure the index
// stays below zero and the transform is untouched, so callers test `crowdIndex_` for success. It
// does not request a path; callers that want the agent to walk on do that afterwards.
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
  // A full crowd refuses new members. GrowCrowd replaces the crowd object, so the second attempt
  // has to reach it through `crowd_` again.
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
  // Read after the write, so that SyncAgentBeforeStep does not take this placement for an outside
  // move.
  agent->writtenVersion_ = t->version();
}

void NavSystem::RemoveFromCrowd(NavMeshAgent* agent) {
  if (crowd_ && agent->crowdIndex_ >= 0) crowd_->crowd->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
}

// A Detour crowd has a fixed capacity, so growing means filling a new one of twice the size, for
// example 64 to 128. If that one cannot be created, the old crowd stays in use and the caller's
// next addAgent fails.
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
    // The index is replaced in the component itself, since a member's slot in the new crowd may
    // differ from its old one.
    index = next->crowd->addAgent(old->npos, &old->params);
    if (index >= 0) dtVcopy(next->crowd->getEditableAgent(index)->vel, old->vel);
  };
  for (NavMeshObstacle* o : obstacles_) move(o->crowdIndex_);
  for (NavMeshAgent* a : agents_) move(a->crowdIndex_);
  // The swap comes after all the moves, which read from the old crowd, and before the path
  // requests, which go to `crowd_`.
  crowd_ = std::move(next);
  for (NavMeshAgent* a : agents_)
    if (a->state_ == NavMeshAgent::State::Moving) RequestTarget(a);
}

bool NavSystem::RequestTarget(NavMeshAgent* agent) {
  // No step count reaches this value, so a distance cached earlier in the same step no longer
  // counts as current.
  agent->distanceFrame_ = UINT64_MAX;
  if (!world_ || !crowd_ || agent->crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  dtPolyRef ref = 0;
  Vector3 point;
  // These are half extents. The vertical one is at least the agent's height, so a target given
  // somewhat above or below the ground still finds it.
  const Vector3 snap(kTargetSnap, std::max(kTargetSnap, agent->height), kTargetSnap);
  if (!world_->Nearest(agent->destination_, snap, ref, point)) {
    Refuse(agent, "destination is not near the navigation mesh; the agent stays");
    agent->state_ = NavMeshAgent::State::Unreachable;
    crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
    return false;
  }
  // Right after tiles were rebuilt the crowd still holds the old polygon; look it up afresh.
  dtPolyRef from = ag->corridor.getFirstPoly();
  // Rebuilding a tile invalidates the references to its old polygons, and an outdated one cannot
  // be used for the island test below.
  if (!world_->mesh->isValidPolyRef(from)) {
    Vector3 here;
    world_->Nearest(ToVec(ag->npos), Vector3(agent->radius * 2.0f, agent->height, agent->radius * 2.0f), from, here);
  }
  if (world_->Island(ref) != world_->Island(from)) {
    // The crowd would walk to the nearest reachable spot; the game expects the agent to wait.
    agent->state_ = NavMeshAgent::State::Unreachable;
    // The requested destination is kept, so ReplanAll can try it again when the mesh changes.
    crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
    return false;
  }
  // Only a reachable target is replaced by its point on the mesh. RemainingDistance and the
  // coasting code measure to this point.
  agent->destination_ = point;
  agent->state_ = NavMeshAgent::State::Moving;
  agent->coasting_ = false;
  // A stopped agent counts as Moving but gets no crowd target. SyncAgentBeforeStep sends the
  // request once `isStopped` is cleared.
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
  // An agent that found no mesh when it registered gets another chance here, for example after it
  // was moved onto the ground.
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
  // The order matters: PlaceAgent returns at once for an agent still in the crowd, and it reads
  // its start point from the transform. When no mesh is near, the object stays at the requested
  // position outside the crowd and the result is false.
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
    // The version can change without a real move, so the position is compared as well. The limit
    // is squared: 1e-6 means 1 millimetre. Anything smaller keeps the agent's place and path.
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
  // `isStopped` is a plain field, so its changes are noticed here by comparison with the last
  // value applied. Stopping drops the crowd's target but leaves the state at Moving, and that is
  // what lets the walk resume.
  if (agent->isStopped != agent->stoppedApplied_) {
    agent->stoppedApplied_ = agent->isStopped;
    if (agent->isStopped)
      crowd->resetMoveTarget(agent->crowdIndex_);
    else if (agent->state_ == NavMeshAgent::State::Moving)
      RequestTarget(agent);
  }
}

// First decides whether the walk has failed, ended or entered its final straight, then copies
// position and heading to the transform. The copy also runs for agents without a target, because
// neighbours can push them.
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
      // One step's travel counts as arrived; otherwise a fast agent could overshoot and turn back
      // again and again. At speed 6 and a `dt` of 0.02 that is 0.12 metres.
      if (d <= std::max({agent->stoppingDistance, kArriveEpsilon, agent->speed * dt})) {
        agent->state_ = NavMeshAgent::State::Arrived;
        agent->coasting_ = false;
        crowd->resetMoveTarget(agent->crowdIndex_);
      } else {
        // `d` is above the arrival limit here and so not zero. The velocity is renewed each step
        // to correct for sideways pushes.
        const Vector3 v = Vector3(to.x, 0.0f, to.z) * (agent->speed / d);
        crowd->requestMoveVelocity(agent->crowdIndex_, &v.x);
      }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      bool exact = false;
      const float d = CornerDistance(ag, exact);
      // An inexact distance covers only the nearest corners and could end the walk in the middle
      // of a long path.
      if (exact && d <= agent->stoppingDistance + kArriveEpsilon) {
        agent->state_ = NavMeshAgent::State::Arrived;
        crowd->resetMoveTarget(agent->crowdIndex_);
      } else if (exact && !agent->autoBraking && ag->ncorners == 1 && d <= agent->radius * 2.0f) {
        // The crowd brakes over its last two radii; without braking walk straight in at speed.
        agent->coasting_ = true;
        // A velocity request takes the crowd off its path target, so from the next step on the
        // coasting branch above has to detect the arrival.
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
  // Below 0.01 metres per second the direction is mostly noise and would make a standing agent
  // twitch. The turn is limited per step: an angular speed of 120 and a `dt` of 0.02 allow 2.4.
  if (agent->updateRotation && flat.sqrMagnitude() > 1e-4f && dt > 0.0f) {
    const Quaternion want = Quaternion::LookRotation(flat);
    t->set_rotation(Quaternion::RotateTowards(t->rotation(), want, agent->angularSpeed * dt));
  }
  // Taken after both writes, so neither looks like an outside move in the next step.
  agent->writtenVersion_ = t->version();
}

float NavSystem::RemainingDistance(const NavMeshAgent* agent) const {
  using State = NavMeshAgent::State;
  if (agent->state_ == State::None || agent->state_ == State::Unreachable || !crowd_ || agent->crowdIndex_ < 0)
    return Mathf::Infinity;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  const Vector3 pos = ToVec(ag->npos);
  // In these cases there is no finished path to measure, so the straight line to the destination
  // is the answer.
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
  // The corridor can end short of the destination; the remaining gap is added as a straight line
  // and is zero when the two coincide.
  return d + (agent->destination_ - ToVec(target)).magnitude();
}

Vector3 NavSystem::AgentVelocity(const NavMeshAgent* agent, bool desired) const {
  if (!crowd_ || agent->crowdIndex_ < 0) return Vector3::zero;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
  // `dvel` is the velocity the path asks for, before avoidance; `vel` is the one the agent really
  // has.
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

// Unreachable agents are included because an opened footprint may have joined their island to the
// target's. Agents that have arrived stay where they are.
void NavSystem::ReplanAll() {
  for (NavMeshAgent* a : agents_)
    if (a->state_ == NavMeshAgent::State::Moving || a->state_ == NavMeshAgent::State::Unreachable) RequestTarget(a);
}

}  // namespace engine
