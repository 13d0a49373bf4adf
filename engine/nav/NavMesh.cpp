/*
 * Forwards static navigation queries to the current NavSystem and measures finished paths.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavSystem.h"

namespace engine {

float NavMeshPath::length() const {
  // An empty path is infinitely long; a single corner gives 0.
  if (corners.empty()) return Mathf::Infinity;
  float d = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) d += (corners[i] - corners[i - 1]).magnitude();
  return d;
}

bool NavMesh::SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit, int) {
  // Cleared first, so a failed query leaves no earlier result.
  hit = NavMeshHit{};
  NavSystem* nav = NavSystem::Get();
  return nav && nav->SamplePosition(position, maxDistance, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path, int) {
  path = NavMeshPath{};
  NavSystem* nav = NavSystem::Get();
  return nav && nav->CalculatePath(source, target, path);
}

}  // namespace engine
