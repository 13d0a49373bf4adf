#include "game/core/PoliceAgent.h"

#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"

using namespace engine;

ENGINE_COMPONENT(PoliceAgent);

namespace {
constexpr float kDangerRingScale = 0.8f;  // of the catch radius
}

void PoliceAgent::Awake() {
  agentModel = GetComponent<AgentModel>();
  agent = GetComponent<NavMeshAgent>();
  // The officer must not walk off before it knows its post.
  if (NavMeshAgent* nav = agent.get()) {
    nav->stoppingDistance = 0.0f;
    nav->set_enabled(false);
  }
}

bool PoliceAgent::isMoving() const {
  const NavMeshAgent* nav = agent.get();
  return nav && !nav->isStopped;
}

void PoliceAgent::SetLockState(bool pause) {
  if (AgentModel* m = agentModel.get()) {
    if (pause) m->StopMove(); else m->StartMove();
  }
  isLockState = pause;
}

void PoliceAgent::Init(const GameObject* model, float range) {
  if (NavMeshAgent* nav = agent.get()) nav->set_enabled(true);
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  sensorRange = range;
  gameObject()->layer = Layers::NameToLayer("Police");
  if (AgentModel* m = agentModel.get()) m->StartMove();
  monitorRadius = ConfigManager::PoliceStayRange;
  targetPos = transform()->position() + Random::insideUnitSphere() * monitorRadius;
  if (Transform* ring = dangerRing.get()) {
    ring->gameObject()->SetActive(ConfigManager::UsePoliceAreaEffect);
    if (ConfigManager::UsePoliceAreaEffect) ring->set_localScale(Vector3::one * (kDangerRingScale * sensorRange));
  }
}

void PoliceAgent::DestorySelf() {
  if (AgentManager* registry = AgentManager::Instance()) registry->RemovePolice(this);
  Object::Destroy(gameObject());
}
