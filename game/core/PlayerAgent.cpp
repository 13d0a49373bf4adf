#include "game/core/PlayerAgent.h"

#include <algorithm>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/IPlayerInput.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/utils/MyRandom.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(PlayerAgent);

namespace {
constexpr int kEatReward = 10;  // followers a leader gets for eating another

// A random follower under `root` (drawn from the game's random source), or null.
NpcAgent* RandomFollower(Transform* root) {
  if (!root || root->childCount() == 0) return nullptr;
  int index = root->childCount() == 1 ? 0 : MyRandom::Range(0, root->childCount());
  return root->GetChild(index)->gameObject()->GetComponent<NpcAgent>();
}

bool OnScreen(const NpcAgent* npc) {
  const AgentModel* m = npc ? npc->agentModel.get() : nullptr;
  return m && m->IsVisible();
}
}  // namespace

void PlayerAgent::Awake() {
  // Followers hang under a node of the registry rather than under the leader, so that the
  // leader's motion does not drag the whole crowd through the physics.
  Transform* parent = AgentManager::Instance() ? AgentManager::Instance()->transform() : nullptr;
  childRoot = GameObject::Create("ChildGroup", parent)->transform();
  navMeshObstacle = GetComponent<NavMeshObstacle>();
  killCount = 0;
}

void PlayerAgent::Start() {
  if (isAi) agent = GetComponent<NavMeshAgent>();
  else controller = GetComponent<CharacterController>();
  if (const GameObject* tpl = pushCollider.get()) {
    GameObject* clone = InstantiateObject(tpl, transform()->parent());
    clone->transform()->set_position(transform()->position());
    _pushCollider = clone;
  }
}

void PlayerAgent::OnDestroy() {
  if (GameObject* clone = _pushCollider.get()) Object::Destroy(clone);
}

void PlayerAgent::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  if (AgentModel* m = agentModel.get()) m->Shoot(target, std::move(shootComplete), lockState, playAnimation);
  else if (shootComplete) shootComplete();
}

void PlayerAgent::Hurt(GameObject* from, std::function<void()> hurtComplete) {
  if (AgentModel* m = agentModel.get()) m->Hurt(from, std::move(hurtComplete), true);
  else if (hurtComplete) hurtComplete();
}

void PlayerAgent::SetLockState(bool pause) {
  AgentModel* m = agentModel.get();
  NavMeshAgent* nav = agent.get();
  if (pause) {
    if (m) m->StopMove();
    if (nav && nav->isActiveAndEnabled()) nav->isStopped = true;
  } else {
    if (m) m->StartMove();
    if (nav && nav->isActiveAndEnabled()) nav->isStopped = false;
  }
  isLockState = pause;
}

bool PlayerAgent::IsUserReady() const {
  if (_teamId != 0) return true;
  const LevelManager* level = LevelManager::Instance();
  return level && level->UserReady;
}

IPlayerInput* PlayerAgent::playerInput() const { return dynamic_cast<IPlayerInput*>(playerInput_.get()); }

void PlayerAgent::Init(int teamId, const GameObject* model, const std::string& name) {
  _teamId = teamId;
  gameObject()->layer = Layers::NameToLayer("Player");
  agentModel = GetComponent<AgentModel>();
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  playerInput_ = nullptr;
  for (auto& c : gameObject()->components())
    if (dynamic_cast<IPlayerInput*>(c.get())) {
      playerInput_ = c.get();
      break;
    }
  gameObject()->set_name(name);
  amount = 1;
  if (Transform* root = childRoot.get()) root->gameObject()->set_name("ChildGroup" + std::to_string(teamId) + " " + name);
  GlobalEvent::Dispatcher(GlobalEvents::OnLeaderJoin, this);
  if (AgentManager* registry = AgentManager::Instance()) registry->AddLeader(this);
  isDeath = false;
}

void PlayerAgent::AddNpc(GameObject* npcObject, bool popNumber, bool effect) {
  NpcAgent* npc = npcObject ? npcObject->GetComponent<NpcAgent>() : nullptr;
  if (!npc) return;
  if (npc->currentState == NpcAgent::State::Following) {
    PlayerAgent* loser = npc->leader.get();
    if (!loser || loser == this || npc->invincibleTime > 0.0f || loser->amount >= amount) return;
    if (ConfigManager::UseShootEffect) {
      if (NpcAgent* attacker = RandomFollower(childRoot.get()); attacker && attacker != npc && OnScreen(attacker)) {
        attacker->Shoot(npc->gameObject(), {}, true, true);
        npc->Hurt(attacker->gameObject(), {});
      }
      if (NpcAgent* revenge = RandomFollower(loser->childRoot.get()); revenge && revenge != npc && OnScreen(revenge))
        if (NpcAgent* victim = RandomFollower(childRoot.get())) revenge->Shoot(victim->gameObject(), {}, true, true);
    }
    loser->AddAmount(-1);
  } else if (npc->currentState != NpcAgent::State::Wondering) {
    return;
  }
  npc->AddPlayer(this, popNumber, effect);
  AddAmount(1);
}

float PlayerAgent::ObstacleRadiusFor(int amount) {
  if (amount <= 6) return 2.0f;
  if (amount <= 20) return 1.5f;
  return std::clamp(static_cast<float>(amount) / 50.0f + 1.0f, 1.0f, 2.0f);
}

void PlayerAgent::AddAmount(int number) {
  amount += number;
  if (teamData) teamData->childCount = amount;
  if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->radius = ObstacleRadiusFor(amount);
}

void PlayerAgent::KillPlayer(GameObject* leaderObject) {
  PlayerAgent* other = leaderObject ? leaderObject->GetComponent<PlayerAgent>() : nullptr;
  if (!other || other == this || other->amount != 1 || other->isDeath) return;
  AddKillCount(1);
  if (_teamId == 0) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillOtherTeam, other->teamData.get());
  AgentManager* registry = AgentManager::Instance();
  if (registry) registry->CreateFollowersToLeader(this, kEatReward, false, true);
  other->isDeath = true;
  if (registry) registry->DestroyLeader(other, _teamId);
}

void PlayerAgent::KillSelf() {
  if (amount != 1 || isDeath) return;
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerWeedOut, teamData.get());
  isDeath = true;
  if (AgentManager* registry = AgentManager::Instance()) registry->DestroyLeader(this, _teamId);
}

void PlayerAgent::AddKillCount(int count) {
  const LevelManager* level = LevelManager::Instance();
  if (!level || !level->GameReady) return;
  killCount += count;
  if (teamData) teamData->killCount = killCount;
}

bool PlayerAgent::RemoveChild(int count, bool playEffect) {
  Transform* root = childRoot.get();
  if (!root || root->childCount() == 0) return false;
  // Copied first: destroying changes nothing until the frame ends, but AddAmount may reach
  // listeners that touch the crowd.
  std::vector<Ref<GameObject>> followers;
  int n = std::min(count, root->childCount());
  for (int i = 0; i < n; ++i) followers.emplace_back(root->GetChild(i)->gameObject());
  AgentManager* registry = AgentManager::Instance();
  for (auto& ref : followers) {
    GameObject* f = ref.get();
    if (!f) continue;
    AddAmount(-1);
    if (playEffect && registry)
      registry->PlayPooledEffect("CollectLight", f->transform()->position() + Vector3::up, 1.0f);
    // Out of the crowd at once, so the child count keeps matching `amount` until it is gone.
    f->transform()->SetParent(nullptr);
    Object::Destroy(f);
  }
  return true;
}

void PlayerAgent::DestroySelf() {
  if (teamData) teamData->childCount = 0;
  if (AgentManager* registry = AgentManager::Instance())
    registry->PlayPooledEffect("CollectLight", transform()->position() + Vector3::up, 1.0f);
  gameObject()->SetActive(false);
}

void PlayerAgent::CheckInSafeArea() {
  isInSafeArea = ::CheckSafeInArea(transform()->position(), 0.0f);
  if (damageDestroyChildCD > 0.0f) damageDestroyChildCD = std::max(0.0f, damageDestroyChildCD - Time::deltaTime);
}
