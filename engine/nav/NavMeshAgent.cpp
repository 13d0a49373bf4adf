/*
 * Connects an agent component to the shared NavSystem, which does the actual planning and
 * movement. Enabling registers the agent and disabling or destroying it unregisters it; in
 * between, the calls pass through system_. While system_ is null, each query returns a neutral
 * answer instead of failing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavSystem.h"

namespace engine {

ENGINE_COMPONENT(NavMeshAgent);

// Copies the settings only. Registration, crowd slot, path state and destination keep their
// defaults, so a copy never shares the original's place in the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      radius(other.radius),
      height(other.height),
      stoppingDistance(other.stoppingDistance),
      updateRotation(other.updateRotation),
      autoBraking(other.autoBraking),
      isStopped(other.isStopped),
      obstacleAvoidanceType(other.obstacleAvoidanceType),
      avoidancePriority(other.avoidancePriority) {}

NavMeshAgent::~NavMeshAgent() {
  // The system was handed this raw pointer, so it must be told before the object goes away.
  if (system_) system_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
  if (NavSystem* nav = NavSystem::Get()) {
    nav->Register(this);
  } else {
    Log::WarningOnce("nav:no-system", "navigation: a NavMeshAgent was enabled but no NavSystem is installed");
  }
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!system_) {
    // The instance id in the key gives each agent its own warning.
    Log::WarningOnce("nav:dest-inactive:" + std::to_string(GetInstanceID()),
                     "navigation: SetDestination on an inactive agent " + name() + "; ignored");
    return false;
  }
  return system_->SetDestination(this, target);
}

void NavMeshAgent::ResetPath() {
  if (system_) system_->ResetPath(this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!system_) {
    // With no crowd to place it in, the object still moves, but false reports that it was not put
    // on the mesh.
    transform()->set_position(position);
    return false;
  }
  return system_->Warp(this, position);
}

float NavMeshAgent::remainingDistance() const {
  if (!system_) return Mathf::Infinity;
  // Computes the distance once per step count and reuses it for repeated reads. distanceFrame_
  // starts at UINT64_MAX so that the first read computes.
  if (distanceFrame_ != system_->stepCount()) {
    distanceCache_ = system_->RemainingDistance(this);
    distanceFrame_ = system_->stepCount();
  }
  return distanceCache_;
}

// The flag selects the velocity: false for the current one, true for the desired one.
Vector3 NavMeshAgent::velocity() const { return system_ ? system_->AgentVelocity(this, false) : Vector3::zero; }

Vector3 NavMeshAgent::desiredVelocity() const { return system_ ? system_->AgentVelocity(this, true) : Vector3::zero; }

bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->IsOnNavMesh(this); }

Vector3 NavMeshAgent::steeringTarget() const {
  return system_ ? system_->SteeringTarget(this) : transform()->position();
}

}  // namespace engine
