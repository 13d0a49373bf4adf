/*
 * Ties an obstacle's enabled time to the navigation module: enabling registers it, while disabling
 * or destroying it unregisters through the stored back pointer.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavSystem.h"

namespace engine {

ENGINE_COMPONENT(NavMeshObstacle);

NavMeshObstacle::~NavMeshObstacle() {
  if (system_) system_->Unregister(this);
}

void NavMeshObstacle::OnEnable() {
  if (NavSystem* nav = NavSystem::Get()) nav->Register(this);
}

void NavMeshObstacle::OnDisable() {
  if (system_) system_->Unregister(this);
}

}  // namespace engine
