/*
 * Runs the leader of one crowd: each playing frame it moves under an input source and then looks
 * for one contact to recruit, take or eat, while on physics steps the crowd damages a building or
 * car in reach. `amount` counts the leader plus its followers, and AddAmount passes each change on
 * to the team record, the obstacle radius and the rank list. Awake has to create `childRoot`
 * before Init names it, and Init finds the input that Update and DamageTarget read. Team 0 is a
 * special case: it waits for the level's UserReady, and its leader adds its own damage when
 * steering at the object.
 */
#include "game/core/PlayerAgent.h"

#include <algorithm>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/IPlayerInput.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/hud/UIPlayerRankList.h"
#include "game/utils/MyRandom.h"
#include "game/world/CameraManager.h"
#include "game/world/EffectManager.h"
#include "game/world/IDamageable.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(PlayerAgent);

namespace {
constexpr int kEatReward = 10;           // followers a leader gets for eating another
constexpr float kTurnToHeading = 20.0f;  // slerp factor per second of a human leader's facing
constexpr float kAimedAtDot = -0.8f;     // velocity within ~36.9 degrees of straight at the object

// Climbs from the hit object through its parents, so a collider on a child node still finds the
// damageable component of an ancestor. Null when the top is reached without one.
IDamageable* DamageableOf(GameObject* go) {
  for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    for (auto& c : go->components())
      if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
  return nullptr;
}

// A random follower under `root` (drawn from the game's random source), or null.
NpcAgent* RandomFollower(Transform* root) {
  if (!root || root->childCount() == 0) return nullptr;
  // With a single child no random number is drawn, so the random sequence does not advance.
  int index = root->childCount() == 1 ? 0 : MyRandom::Range(0, root->childCount());
  return root->GetChild(index)->gameObject()->GetComponent<NpcAgent>();
}

// A null follower, or one without a model, counts as off screen.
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
  damageMask_ = LayerMask::GetMask({"Building", "Car"});
}

// `isAi` has to be set before this runs, since it decides which of `agent` and `controller` is
// looked up. The other stays null, so code that uses either one tests it first.
void PlayerAgent::Start() {
  if (isAi)
    agent = GetComponent<NavMeshAgent>();
  else
    controller = GetComponent<CharacterController>();
  if (const GameObject* tpl = pushCollider.get()) {
    // The clone becomes a sibling of the leader, not a child, so it does not move with it.
    // FixedUpdate carries it along and OnDestroy has to remove it separately.
    GameObject* clone = InstantiateObject(tpl, transform()->parent());
    clone->transform()->set_position(transform()->position());
    _pushCollider = clone;
  }
  if (!isAi)
    if (CameraManager* camera = CameraManager::Instance()) camera->SetTarget(transform());
}

void PlayerAgent::Update() {
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  const bool pauseAll = registry && registry->PauseAllMove;
  const bool stop = !(level && level->GameReady) || pauseAll || isLockState || !IsUserReady();
  // The navigation agent is touched only when the combined stop state changes, not on every frame.
  if (stop != isPauseOrStop) {
    isPauseOrStop = stop;
    if (NavMeshAgent* nav = agent.get(); nav && nav->isActiveAndEnabled()) nav->isStopped = stop;
  }
  IPlayerInput* input = playerInput();
  if (pauseAll) {
    // Frozen, but facing where the finger points, so the first frame of play starts that way.
    moveDir = input ? input->Velocity() : Vector3::zero;
    if (moveDir != Vector3::zero) transform()->set_rotation(Quaternion::LookRotation(moveDir));
    return;
  }
  // `isAllowMoveOnLocked` lets the leader go on moving during a stop, but the next check still
  // ends the frame before contacts are sensed, so a locked leader can run without recruiting or
  // eating.
  if (isPauseOrStop && !isAllowMoveOnLocked) return;
  Move(input);
  if (isPauseOrStop) return;
  // Taken after the move, so followers steer to this frame's position. It keeps its old value
  // while the leader is stopped.
  lastPosition = transform()->position();
  SenseContacts();
  if (GameManager::WEED_OUT_MODE) CheckInSafeArea();
}

void PlayerAgent::Move(IPlayerInput* input) {
  const float dt = Time::deltaTime;
  if (isAi) {
    NavMeshAgent* nav = agent.get();
    if (!nav || !input || !nav->isActiveAndEnabled()) return;
    // Written every frame, so a change of `speed` takes effect on the next move.
    nav->speed = speed;
    nav->SetDestination(input->TargetPos());
    return;
  }
  Vector3 wanted = input ? input->Velocity() : Vector3::zero;
  wanted.y = 0.0f;
  // The input is flattened and normalised first, so only its heading counts and not its strength.
  moveDir = Vector3::Slerp(moveDir, wanted.normalized(), dt * ConfigManager::PlayerTurnSpeed);
  // The length of `moveDir` scales the step as well: at full length, speed 5 and a 0.02 s frame,
  // the step is 0.1 metres, and less while the vector is shorter.
  if (CharacterController* body = controller.get()) body->Move(moveDir * speed * dt);
  // Below a length of about 0.00001 there is no usable direction, so the leader keeps its facing.
  // Otherwise a 0.02 s frame turns it by a factor of 0.02 * 20 = 0.4 towards the heading.
  if (moveDir.sqrMagnitude() > 1e-10f)
    transform()->set_rotation(
        Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(moveDir), dt * kTurnToHeading));
}

bool PlayerAgent::SenseContacts() {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return false;
  const auto mask = static_cast<uint32_t>(registry->GetTeamLayerMask(_teamId, false));
  // The buffer holds three colliders, so further ones in range are not considered in this call.
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), sensorRange, _results.data(),
                                               static_cast<int>(_results.size()), mask);
  const bool taken = TakeFirstContact(_results.data(), n);
  // Cleared at once, so that no pointer to a collider outlives the query; the object may be
  // destroyed before the next one.
  _results.fill(nullptr);
  return taken;
}

bool PlayerAgent::TakeFirstContact(Collider* const* hits, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* hit = hits[i]->gameObject();
    if (hit->CompareTag("Npc")) {
      const NpcAgent* npc = hit->GetComponent<NpcAgent>();
      // Own followers are passed over, so they do not use up the single contact allowed per call.
      if (npc && npc->leader != this) {
        AddNpc(hit, true, true);
        return true;
      }
    } else if (hit->CompareTag("Player")) {
      const PlayerAgent* other = hit->GetComponent<PlayerAgent>();
      // The strict comparison leaves teams of equal size alone, and it also rules out the leader
      // itself should its own collider be among the hits.
      if (other && other->amount < amount) {
        KillPlayer(hit);
        return true;
      }
    }
  }
  return false;
}

IDamageable* PlayerAgent::FindDamageable() {
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), sensorRange, _buildings.data(),
                                               static_cast<int>(_buildings.size()), damageMask_);
  // The buffer holds one collider, so nothing is tried after it: if neither it nor a parent is
  // damageable, the result is null.
  IDamageable* found = n > 0 ? DamageableOf(_buildings[0]->gameObject()) : nullptr;
  _buildings.fill(nullptr);
  return found;
}

int PlayerAgent::DamagePicksFor(int followers) {
  // One pick is the minimum, plus one for each rounded hundred: 40 followers give 0 + 1 = 1, 100
  // give 1 + 1 = 2 and 160 give 2 + 1 = 3.
  return static_cast<int>(Mathf::Round(static_cast<float>(followers) / 100.0f)) + 1;
}

void PlayerAgent::FixedUpdate() {
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  // The lock state is not tested here: while the leader is locked its followers go on hitting the
  // target, and DamageTarget applies the lock to the leader's own part alone.
  if (!(level && level->GameReady) || (registry && registry->PauseAllMove) || !IsUserReady()) return;
  IDamageable* target = allowCheckBuilding ? FindDamageable() : nullptr;
  if (GameObject* push = _pushCollider.get()) {
    if (auto* body = push->GetComponent<Rigidbody>())
      body->MovePosition(transform()->position());
    else
      push->transform()->set_position(transform()->position());
  }
  if (target) DamageTarget(target);
}

void PlayerAgent::DamageTarget(IDamageable* target) {
  // The step length times 60 turns the ability value into a rate that does not depend on the
  // physics step. With a value of 5 and a step of 0.02 s, one hit is 5 * 0.02 * 60 = 6.
  const float d = ConfigManager::GetAbilityValue(GameSave::Data().levelBuildingDamage) * Time::fixedDeltaTime * 60.0f;
  Transform* targetNode = target->GetTransform();
  GameObject* targetObject = targetNode ? targetNode->gameObject() : nullptr;
  // Only the leader of team 0 deals damage in person; for other teams just the followers below do.
  if (_teamId == 0 && targetNode && !isLockState) {
    IPlayerInput* input = playerInput();
    const Vector3 velocity = input ? input->Velocity() : Vector3::zero;
    Vector3 fromObject = transform()->position() - targetNode->position();
    fromObject.y = 0.0f;
    // `fromObject` points from the target to the leader, so steering straight at the target gives
    // -1. With the target due north, input due north passes with -1, while north-east gives about
    // -0.71 and fails.
    if (velocity != Vector3::zero && Vector3::Dot(velocity.normalized(), fromObject.normalized()) <= kAimedAtDot) {
      if (ConfigManager::UseShootEffect) {
        if (target->IsMovable()) {
          // A car drives on: the leader keeps running while it throws.
          isAllowMoveOnLocked = true;
          // The callback may run after the leader has been destroyed, so it holds a Ref and checks
          // it instead of capturing `this`.
          Ref<PlayerAgent> self(this);
          Shoot(
              targetObject,
              [self] {
                if (PlayerAgent* me = self.get()) me->isAllowMoveOnLocked = false;
              },
              true, false);
        } else {
          Shoot(targetObject, {}, true, true);
        }
      }
      target->Damage(this, d);
    }
  }
  if (amount <= 1) return;
  Transform* root = childRoot.get();
  const int followers = root ? root->childCount() : 0;
  if (followers == 0) return;
  const int picks = DamagePicksFor(followers);
  // Draws are independent, so one follower can be picked twice and hit twice. A locked or
  // invincible one uses up its draw without a replacement: of three draws with one locked
  // follower, two hits remain.
  for (int i = 0; i < picks; ++i) {
    Transform* picked = root->GetChild(MyRandom::Range(0, followers));
    NpcAgent* npc = picked->gameObject()->GetComponent<NpcAgent>();
    if (!npc || npc->isLockState || npc->invincibleTime > 0.0f) continue;
    if (ConfigManager::UseShootEffect) npc->Shoot(targetObject, {}, true, true);
    target->Damage(npc, d);
  }
}

void PlayerAgent::OnDestroy() {
  if (GameObject* clone = _pushCollider.get()) Object::Destroy(clone);
  // A leader normally goes with no follower left; any that are (a crowd dropped by the unlock
  // screen, a reload) must not trail a leader that no longer exists. On a scene unload the
  // registry goes too and there is nobody to hand them to.
  Transform* root = childRoot.get();
  if (!root) return;
  const AgentManager* registry = AgentManager::Instance();
  if (registry && !registry->gameObject()->isDestroying() && !root->gameObject()->isDestroying()) {
    // The followers are gathered first, because LeaveLostLeader may take them out of `childRoot`
    // and so change the list being walked.
    std::vector<Ref<NpcAgent>> followers;
    for (Transform* c : root->children())
      if (auto* npc = c->gameObject()->GetComponent<NpcAgent>(); npc && !c->gameObject()->isDestroying())
        followers.emplace_back(npc);
    for (auto& ref : followers)
      if (NpcAgent* npc = ref.get()) npc->LeaveLostLeader();
  }
  // The node hangs under the registry and does not go with the leader, so it is destroyed here,
  // after the followers have been handed over; any still under it would go too.
  Object::Destroy(root->gameObject());
}

// Without a model the completion callback still runs, at once, so a caller that relies on it is
// not left waiting. Hurt keeps the same rule.
void PlayerAgent::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  if (AgentModel* m = agentModel.get())
    m->Shoot(target, std::move(shootComplete), lockState, playAnimation);
  else if (shootComplete)
    shootComplete();
}

void PlayerAgent::Hurt(GameObject* from, std::function<void()> hurtComplete) {
  if (AgentModel* m = agentModel.get())
    m->Hurt(from, std::move(hurtComplete), true);
  else if (hurtComplete)
    hurtComplete();
}

// Stops or restarts the model and the navigation agent immediately; Update picks up `isLockState`
// on its next run and folds it into its own stop flag.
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
  // Before a team is assigned the id is -1, which counts as ready here too.
  if (_teamId != 0) return true;
  const LevelManager* level = LevelManager::Instance();
  return level && level->UserReady;
}

// The input is stored as a plain component, since a Ref can then notice its destruction, and cast
// to the interface on each call. Null before Init or when no component implements it.
IPlayerInput* PlayerAgent::playerInput() const { return dynamic_cast<IPlayerInput*>(playerInput_.get()); }

void PlayerAgent::Init(int teamId, const GameObject* model, const std::string& name) {
  _teamId = teamId;
  gameObject()->layer = Layers::NameToLayer("Player");
  agentModel = GetComponent<AgentModel>();
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  // Reset first, so that a repeated Init does not keep an earlier input. The first matching
  // component wins.
  playerInput_ = nullptr;
  for (auto& c : gameObject()->components())
    if (dynamic_cast<IPlayerInput*>(c.get())) {
      playerInput_ = c.get();
      break;
    }
  gameObject()->set_name(name);
  amount = 1;
  if (Transform* root = childRoot.get())
    root->gameObject()->set_name("ChildGroup" + std::to_string(teamId) + " " + name);
  // Listeners run before AddLeader. The name, model and size are already set, but the team record
  // may not be bound yet.
  GlobalEvent::Dispatcher(GlobalEvents::OnLeaderJoin, this);
  if (AgentManager* registry = AgentManager::Instance()) registry->AddLeader(this);
  // The record is bound only now; until the first change it would rank the team as out.
  if (teamData) teamData->childCount = amount;
  isDeath = false;
}

void PlayerAgent::AddNpc(GameObject* npcObject, bool popNumber, bool effect) {
  NpcAgent* npc = npcObject ? npcObject->GetComponent<NpcAgent>() : nullptr;
  if (!npc || npc->isKilled()) return;
  if (npc->currentState == NpcAgent::State::Following) {
    PlayerAgent* loser = npc->leader.get();
    // Only a strictly larger team takes a follower: 5 against 4 succeeds and leaves 6 and 3, while
    // 5 against 5 does nothing. An invincible follower cannot be taken.
    if (!loser || loser == this || npc->invincibleTime > 0.0f || loser->amount >= amount) return;
    if (ConfigManager::UseShootEffect) {
      // These shots are for show: a missing or off-screen shooter skips them, and the follower
      // changes teams all the same.
      if (NpcAgent* attacker = RandomFollower(childRoot.get()); attacker && attacker != npc && OnScreen(attacker)) {
        attacker->Shoot(npc->gameObject(), {}, true, true);
        npc->Hurt(attacker->gameObject(), {});
      }
      if (NpcAgent* revenge = RandomFollower(loser->childRoot.get()); revenge && revenge != npc && OnScreen(revenge))
        if (NpcAgent* victim = RandomFollower(childRoot.get())) revenge->Shoot(victim->gameObject(), {}, true, true);
    }
    // `loser` was read before AddPlayer hands the follower over. One team goes down by one here
    // and the other up by one below, so the total stays the same.
    loser->AddAmount(-1);
  } else if (npc->currentState != NpcAgent::State::Wondering) {
    return;
  }
  npc->AddPlayer(this, popNumber, effect);
  AddAmount(1);
}

// The radius does not grow steadily: sizes up to 6 give 2, sizes 7 to 20 give 1.5, 21 gives 21 /
// 50 + 1 = 1.42, and from 50 on it stays at 2.
float PlayerAgent::ObstacleRadiusFor(int amount) {
  if (amount <= 6) return 2.0f;
  if (amount <= 20) return 1.5f;
  return std::clamp(static_cast<float>(amount) / 50.0f + 1.0f, 1.0f, 2.0f);
}

// `number` is a signed change. The team record receives the new total, the rank list only the
// change. The crowd under `childRoot` is not touched, so callers must add or remove the follower
// themselves.
void PlayerAgent::AddAmount(int number) {
  amount += number;
  if (teamData) teamData->childCount = amount;
  if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->radius = ObstacleRadiusFor(amount);
  if (UIPlayerRankList* list = UIPlayerRankList::Instance()) list->OnLeaderChildrenUpdate(_teamId, number);
}

void PlayerAgent::KillPlayer(GameObject* leaderObject) {
  PlayerAgent* other = leaderObject ? leaderObject->GetComponent<PlayerAgent>() : nullptr;
  // A leader with followers has an `amount` above 1 and is left alone. `isDeath` keeps the same
  // leader from being eaten, and rewarded, twice.
  if (!other || other == this || other->amount != 1 || other->isDeath) return;
  AddKillCount(1);
  if (_teamId == 0) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillOtherTeam, other->teamData.get());
  AgentManager* registry = AgentManager::Instance();
  if (registry) registry->CreateFollowersToLeader(this, kEatReward, false, true);
  // Marked before DestroyLeader, so a further contact with the same leader is already refused.
  other->isDeath = true;
  if (registry) registry->DestroyLeader(other, _teamId);
}

void PlayerAgent::KillSelf() {
  if (amount != 1 || isDeath) return;
  GlobalEvent::Dispatcher(GlobalEvents::OnPlayerWeedOut, teamData.get());
  isDeath = true;
  // Passes the leader's own team id, where KillPlayer passes the id of the team that ate it.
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
  // Asking for 5 with 3 followers removes 3 and still returns true; false means there was no
  // follower to begin with.
  int n = std::min(count, root->childCount());
  for (int i = 0; i < n; ++i) followers.emplace_back(root->GetChild(i)->gameObject());
  for (auto& ref : followers) {
    GameObject* f = ref.get();
    if (!f) continue;
    // Called once per follower, so the rank list receives single steps of -1.
    AddAmount(-1);
    if (EffectManager* fx = playEffect ? EffectManager::Instance() : nullptr)
      fx->PlayEffectAt(EffectManager::Names::CollectLight, f->transform()->position() + Vector3::up, 1.0f);
    // Out of the crowd at once, so the child count keeps matching `amount` until it is gone.
    f->transform()->SetParent(nullptr);
    Object::Destroy(f);
  }
  return true;
}

void PlayerAgent::DestroySelf() {
  if (teamData) teamData->childCount = 0;
  if (EffectManager* fx = EffectManager::Instance())
    fx->PlayEffectAt(EffectManager::Names::CollectLight, transform()->position() + Vector3::up, 1.0f);
  // The object is only switched off, not destroyed, so this call does not trigger OnDestroy, and
  // `amount` keeps its value.
  gameObject()->SetActive(false);
}

void PlayerAgent::CheckInSafeArea() {
  isInSafeArea = ::CheckSafeInArea(transform()->position(), 0.0f);
  // The countdown does not advance in frames where Update returns early. It ends at exactly zero,
  // the value at which PoliceAgent::CheckCatch may take a follower again.
  if (damageDestroyChildCD > 0.0f) damageDestroyChildCD = std::max(0.0f, damageDestroyChildCD - Time::deltaTime);
}
