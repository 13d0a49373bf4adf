#include "game/core/NpcAgent.h"

#include <algorithm>
#include <any>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(NpcAgent);

namespace {
constexpr float kPedestrianSensorRange = 2.0f;  // metres
constexpr float kFollowerSensorRange = 2.5f;    // metres
constexpr float kChangeHandsInvincible = 1.0f;  // seconds
constexpr float kLostPause = 1.0f;              // seconds a lost follower stands still
}  // namespace

void NpcAgent::Awake() {
  agentModel = GetComponent<AgentModel>();
  body = GetComponent<Rigidbody>();
}

void NpcAgent::FixedUpdate() { invincibleTime = std::max(0.0f, invincibleTime - Time::fixedDeltaTime); }

bool NpcAgent::isMoving() const { return body.get() != nullptr; }

AgentType NpcAgent::agentType() const { return leader.get() ? AgentType::Follow : AgentType::Wondering; }

void NpcAgent::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  if (AgentModel* m = agentModel.get()) m->Shoot(target, std::move(shootComplete), lockState, playAnimation);
  else if (shootComplete) shootComplete();
}

void NpcAgent::Hurt(GameObject* from, std::function<void()> hurtComplete) {
  if (AgentModel* m = agentModel.get()) m->Hurt(from, std::move(hurtComplete), true);
  else if (hurtComplete) hurtComplete();
}

void NpcAgent::SetLockState(bool pause) {
  if (AgentModel* m = agentModel.get()) {
    if (pause) m->StopMove(); else m->StartMove();
  }
  isLockState = pause;
}

void NpcAgent::Init(const GameObject* model, float range) {
  leader = nullptr;
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  sensorRange = range;
  gameObject()->layer = Layers::NameToLayer("Npc");
  if (AgentModel* m = agentModel.get()) m->StartMove();
}

void NpcAgent::AddPlayer(PlayerAgent* player, bool popNumber, bool effect) {
  if (!player) return;
  AgentManager* registry = AgentManager::Instance();
  PlayerAgent* old = leader.get();
  if (currentState == State::Following && old) {
    old->gameObject()->SendMessage("OnHurtByOtherPlayer", std::any(player));
    if (old->amount > 2) player->gameObject()->SendMessage("OnEatOtherPlayer", std::any(old));
  } else {
    if (registry) registry->RemoveNpc(this);
    if (player->teamId() == 0 && popNumber) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerGetFollower, gameObject());
  }
  AgentModel* m = agentModel.get();
  if (effect && registry && m && m->IsVisible()) registry->CreateTeleportingEffect(transform()->position());

  currentState = State::Following;
  leader = player;
  _teamId = player->teamId();
  gameObject()->layer = Layers::NameToLayer("team" + std::to_string(_teamId));
  gameObject()->set_name("Npc" + std::to_string(_teamId));
  if (m) {
    // Followers wear their leader's skin.
    const AgentModel* leaderModel = player->agentModel.get();
    m->SetNewCloneModel(leaderModel ? leaderModel->model.get() : nullptr);
    const LevelManager* level = LevelManager::Instance();
    if (_teamId == 0 && !(level && level->UserReady)) m->StopMove(); else m->StartMove();
  }
  sensorRange = kFollowerSensorRange;
  transform()->SetParent(player->childRoot.get(), true);
  invincibleTime = kChangeHandsInvincible;
}

void NpcAgent::ResetToNpc() {
  AgentManager* registry = AgentManager::Instance();
  inDanagerTime = 0.0f;
  if (!CheckInSafeArea()) createInDanagerAreaFlag = true;
  if (registry) registry->AddNpc(this);
  _teamId = -1;
  transform()->SetParent(registry ? registry->transform() : nullptr, true);
  if (PlayerAgent* old = leader.get()) old->AddAmount(-1);
  dir = Vector3::zero;
  if (Rigidbody* b = body.get()) b->set_velocity(Vector3::zero);
  Init(registry ? registry->gameTemplateData.GetModelTemplate(0) : nullptr, kPedestrianSensorRange);
  currentState = State::Wondering;
  invincibleTime = kChangeHandsInvincible;
  StartRoutine(LostPause());
}

Routine NpcAgent::LostPause() {
  SetLockState(true);
  co_await WaitForSeconds{kLostPause};
  SetLockState(false);
}

void NpcAgent::KillSelf() {
  // A second death in the same frame (ring and police together) must not take a second member
  // off the crowd size: the object only goes at the end of the frame.
  if (killed_) return;
  killed_ = true;
  AgentModel* m = agentModel.get();
  bool visible = m && m->IsVisible();
  PlayerAgent* l = leader.get();
  if (currentState == State::Following && l) {
    l->AddAmount(-1);
    if (l->teamId() == 0 && visible) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillFollower, gameObject());
    l->gameObject()->SendMessage("OnHurtByWeedOut", std::any(transform()->position()));
    l->damageDestroyChildCD = ConfigManager::DamageDestroyChildCDMax;
  } else if (AgentManager* registry = AgentManager::Instance()) {
    registry->RemoveNpc(this);
  }
  if (visible)
    if (AgentManager* registry = AgentManager::Instance())
      registry->PlayPooledEffect("MagicBlastRed", transform()->position(), 1.0f);
  _teamId = -1;
  // Out of the crowd at once, so the leader's child count keeps matching its size.
  transform()->SetParent(nullptr);
  Object::Destroy(gameObject());
}

bool NpcAgent::CheckInSafeArea() {
  isInSafeArea = ::CheckSafeInArea(transform()->position(), 0.0f);
  return isInSafeArea;
}
