#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavSystem;

/// Walks its object over the navigation mesh as one member of the shared crowd. The crowd moves
/// it during the navigation phase of the frame and writes the transform back.
class NavMeshAgent final : public Behaviour {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float speed = 3.5f;             // metres per second
  float acceleration = 8.0f;      // metres per second squared
  float angularSpeed = 120.0f;    // degrees per second the transform may turn
  float radius = 0.5f;            // metres
  float height = 2.0f;            // metres
  float stoppingDistance = 0.0f;  // the agent stops this far (metres along the path) from the destination
  bool updateRotation = true;     // turn the transform toward the direction of travel
  bool autoBraking = true;        // slow down before the destination; off, it keeps full speed up to it
  bool isStopped = false;         // holds the agent in place without forgetting its destination
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  int avoidancePriority = 50;  // 0 most important .. 99 least: lower numbers give way less

  /// Asks for a path to the nearest mesh point of `target`; false (and the agent stays) when
  /// the agent is off the mesh, the target is far from any walkable area or cannot be reached.
  bool SetDestination(const Vector3& target);
  /// Forgets the destination; the agent slows to a stop.
  void ResetPath();
  /// Moves the agent to the nearest mesh point of `position` without walking; the path is cleared.
  bool Warp(const Vector3& position);

  /// The destination on the mesh (the requested point while no path exists).
  Vector3 destination() const { return destination_; }
  void set_destination(const Vector3& target) { SetDestination(target); }
  /// Metres left along the path; infinite when the agent has no path.
  float remainingDistance() const;
  /// Current velocity in metres per second.
  Vector3 velocity() const;
  /// The velocity the agent is steering toward (path direction with avoidance), metres per second.
  Vector3 desiredVelocity() const;
  /// True while the agent holds a path (walking it or standing at its end).
  bool hasPath() const { return state_ == State::Moving || state_ == State::Arrived; }
  /// Paths are planned within the frame as far as game code can observe.
  bool pathPending() const { return false; }
  /// True when the agent is placed on the navigation mesh.
  bool isOnNavMesh() const;
  /// The next corner the agent is walking toward (its position when it has none).
  Vector3 steeringTarget() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("radius", radius);
    v("height", height);
    v("stoppingDistance", stoppingDistance);
    v("updateRotation", updateRotation);
    v("autoBraking", autoBraking);
    v("isStopped", isStopped);
    v("obstacleAvoidanceType", obstacleAvoidanceType);
    v("avoidancePriority", avoidancePriority);
  }

 private:
  friend class NavSystem;
  enum class State { None, Moving, Arrived, Unreachable };

  NavSystem* system_ = nullptr;  // set while registered
  int crowdIndex_ = -1;          // slot in the crowd, -1 when not placed
  State state_ = State::None;
  Vector3 destination_ = Vector3::zero;
  bool stoppedApplied_ = false;
  bool coasting_ =
      false;  // walking the last stretch at full speed (no auto braking)  // the isStopped value the crowd last saw
  uint32_t writtenVersion_ = 0;  // transform version after our last write; other writes warp
  Vector3 writtenPosition_ = Vector3::zero;
  mutable uint64_t distanceFrame_ = UINT64_MAX;
  mutable float distanceCache_ = 0.0f;
};

}  // namespace engine
