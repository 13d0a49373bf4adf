/*
 * Drives one person of the crowd through each physics step, either strolling on its own or chasing
 * a leader. FixedUpdate is the hub: it settles lost leaders and pauses, hands the step to Wander
 * or Follow, then lets UpdateHeldUp measure whether the person is stuck, a time those two read on
 * the next step. AddPlayer turns a pedestrian or a rival's follower into a follower,
 * BecomePedestrian turns it back, and KillSelf ends it. The leader's crowd size has to match these
 * changes, so the ways out of a living leader's crowd in ResetToNpc and KillSelf take one off it
 * before the link is cut.
 */
#include "game/core/NpcAgent.h"

#include <algorithm>
#include <any>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/utils/AccumulatedTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/EffectManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::AccumulatedTime;
using QorUtils::MyRandom;

ENGINE_COMPONENT(NpcAgent);

namespace {
constexpr float kPedestrianSensorRange = 2.0f;  // metres
constexpr float kFollowerSensorRange = 2.5f;    // metres
constexpr float kChangeHandsInvincible = 1.0f;  // seconds
constexpr float kLostPause = 1.0f;              // seconds a lost follower stands still
constexpr float kWalkSpeed = 5.0f;              // metres per second of a pedestrian
constexpr float kEase = 5.0f;                   // velocity ease factor per second
constexpr float kHeldUpTurn = 0.5f;             // seconds stuck before a pedestrian looks for a way out
constexpr float kHeldUpLost = 1.0f;             // seconds stuck off screen before a follower is lost
constexpr float kOutOfLeashLost = 1.0f;         // seconds beyond the leash before a follower is lost
constexpr float kOutsideRingLife = 0.3f;        // seconds a pedestrian lasts outside the ring
// Compared once per step: the square root is about 0.0032 m, so at 50 steps a second anything
// slower than roughly 0.16 m/s counts as stuck.
constexpr float kMovedSq = 0.00001f;            // squared metres a step must move to count as moving
constexpr float kFreeLookAhead = 3.0f;          // metres a free direction must be clear
constexpr float kSameHeading = 0.99985f;        // cosine of about 1 degree
constexpr float kSameRotation = 0.999999f;      // squared quaternion dot of about 0.1 degree
constexpr int kBigCrowd = 50;                   // from this size followers simply chase the leader
// A small crowd's followers hurry: speed factor from 2 (alone) to 1 (a big crowd), and further
// scaled by distance from 2 (close) to 0.3 (15 m or more) once 2 m or more away.
constexpr float kSmallCrowdHurry = 2.0f;
constexpr float kNearLeaderMetres = 2.0f;
constexpr float kNearHurry = 2.0f;
constexpr float kFarHurry = 0.3f;
constexpr float kFarLeaderMetres = 15.0f;
// Leash: leader's size / 10 + 25 metres, held to 40 ... 120 m.
constexpr int kLeashPerMetre = 10;
constexpr int kLeashBase = 25;
constexpr int kLeashMin = 40;
constexpr int kLeashMax = 120;
constexpr int kFreeCandidates = 8;         // headings tried by GetFreeDirection, 45 degrees apart
constexpr float kRoadTurnDegrees = 90.0f;  // a road pedestrian turns by 0, 1 or 2 of these
constexpr int kRoadTurns = 3;
constexpr int kDyingEffectLimit = 30;    // copies of the dying burst; a ring sweep beyond that shows no more
constexpr int kEatNoticeAbove = 2;       // the taker hears of a take while the loser keeps more than this
constexpr float kMinFacingSq = 1e-8f;    // squared speed below which a walker keeps its facing
constexpr int kContactCheckPhases = 20;  // steps in one contact-check interval at 50 Hz

bool OnLayer(const GameObject* go, const char* name) { return go->layer == Layers::NameToLayer(name); }

}  // namespace

void NpcAgent::Awake() {
  // Either reference may come back empty, so the methods below test both before use.
  agentModel = GetComponent<AgentModel>();
  body = GetComponent<Rigidbody>();
}

void NpcAgent::FixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  invincibleTime = std::max(0.0f, invincibleTime - dt);
  // A killed person exists until the frame ends and may get further physics steps, which must not
  // move it or kill it again.
  if (killed_) return;
  // Follow uses the leader without a null test, so a follower whose leader is gone has to become a
  // pedestrian first. This comes before the pause test and therefore happens during a pause too.
  if (currentState == State::Following && !leader.get()) {
    LeaveLostLeader();
    return;
  }
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  const bool levelPaused = level && level->isPaused;
  // Followers need a running match and stop for the registry's PauseAllMove; pedestrians stop only
  // for the level's own pause, so they already stroll before the match is ready.
  const bool paused = currentState == State::Following
                          ? !(level && level->GameReady) || (registry && registry->PauseAllMove) || levelPaused
                          : levelPaused;
  Rigidbody* b = body.get();
  // isPauseOrStop still holds the previous step's answer here, so the body is put to sleep once,
  // on the step the pause begins.
  if (paused && !isPauseOrStop && b) {
    b->set_velocity(Vector3::zero);
    b->Sleep();
  }
  isPauseOrStop = paused;
  // The player's own followers stand still until the first touch. This is kept out of
  // isPauseOrStop, so the body is stopped but not put to sleep.
  const bool waitsForPlayer = currentState == State::Following && _teamId == 0 && !(level && level->UserReady);
  if (paused || isLockState || waitsForPlayer) {
    if (b) b->set_velocity(Vector3::zero);
    return;
  }
  if (currentState == State::Wondering)
    Wander(dt);
  else if (!Follow(dt))
    return;
  // Wander may have killed the person. A Follow that returned false has already left the method,
  // which keeps the timers it reset untouched.
  if (!killed_) UpdateHeldUp(dt);
}

// Compares the position with that of the last measured step. Paused or locked steps never get
// here, so standing still on purpose adds no stuck time. Without a body the time never grows.
void NpcAgent::UpdateHeldUp(float dt) {
  if (!body.get()) return;
  const Vector3 position = transform()->position();
  // A zero _lastPosition stands for "not measured yet" and counts as movement, so the first step
  // cannot add stuck time.
  if (_lastPosition == Vector3::zero || (position - _lastPosition).sqrMagnitude() > kMovedSq)
    _heldUpTime = 0.0f;
  else
    _heldUpTime += dt;
  _lastPosition = position;
}

void NpcAgent::Wander(float dt) {
  if (AccumulatedTime::Reached(_heldUpTime, kHeldUpTurn)) {
    // Restarting the count gives the person another half second before it searches again.
    _heldUpTime = 0.0f;
    dir = GetFreeDirection() * kWalkSpeed;
  }
  Rigidbody* b = body.get();
  const Vector3 velocity = b ? b->velocity() : _velocity;
  // A heading is drawn only from a complete standstill, such as after spawning, a pause or a lock;
  // otherwise dir carries over from step to step.
  if (velocity == Vector3::zero) {
    if (isMoveFromRoad) {
      dir = GetRandomDirection() * kWalkSpeed;
    } else {
      // The ground is a plane: a heading with height would only tilt the figure.
      Vector3 d = Random::insideUnitSphere();
      d.y = 0.0f;
      // The flattened vector is not normalised, so strolling speeds vary between 0 and 5 m/s: a
      // draw of (0.3, 0.8, 0.4) leaves a length of 0.5 and gives 2.5 m/s.
      dir = d * kWalkSpeed;
    }
  }
  // At 50 steps a second the factor is 0.02 * 5 = 0.1, so from rest towards 5 m/s the speed is 0.5
  // after one step and 0.95 after two.
  Vector3 next = Vector3::Lerp(velocity, dir, dt * kEase);
  next.y = 0.0f;
  if (b) b->set_velocity(next);
  if (next.sqrMagnitude() > kMinFacingSq)
    if (AgentModel* m = agentModel.get())
      if (GameObject* clone = m->model.get()) {
        // Turning the model dirties its whole node tree; a walker keeps its heading most steps.
        Transform* t = clone->transform();
        // Composes the model's world rotation from this object's and its own local one, which
        // holds as long as the model is a direct child.
        const Vector3 facing = transform()->rotation() * t->localRotation() * Vector3::forward;
        if (Vector3::Dot(facing, next.normalized()) < kSameHeading) t->set_rotation(Quaternion::LookRotation(next));
      }
  _velocity = next;

  if (!GameManager::WEED_OUT_MODE) return;
  // This call also refreshes isInSafeArea for the next line, so the order matters. Once inside,
  // the person loses its exemption for good unless it is lost by a leader outside the ring again.
  if (CheckInSafeArea()) createInDanagerAreaFlag = false;
  if (createInDanagerAreaFlag || isInSafeArea) return;
  // Time outside adds up over separate trips, since stepping back inside does not clear it: 0.2 s
  // now and 0.1 s later reach the limit of 0.3 s.
  inDanagerTime += dt;
  if (!AccumulatedTime::Reached(inDanagerTime, kOutsideRingLife)) return;
  const WeedRingManager* ring = WeedRingManager::Instance();
  const float ratio = ring ? ring->curGeneratePoliceRatio : 0.0f;
  // With a ratio of 0.25, draws below 0.25 bring a police officer to the spot. Without a ring the
  // ratio is 0 and no draw can fall below it.
  if (ratio > MyRandom::Range(0.0f, 1.0f))
    if (AgentManager* registry = AgentManager::Instance()) registry->CreatePolice(transform()->position(), true);
  inDanagerTime = 0.0f;
  KillSelf();
}

// The division is whole-number: 159 members give 15 + 25 = 40 m, 300 give 55 m, and from 950
// upward the 120 m cap applies. Crowds below 160 all share the 40 m minimum.
float NpcAgent::LeashFor(int leaderAmount) {
  return static_cast<float>(std::clamp(leaderAmount / kLeashPerMetre + kLeashBase, kLeashMin, kLeashMax));
}

bool NpcAgent::Follow(float dt) {
  PlayerAgent* l = leader.get();
  const int amount = l->amount;
  // Speed grows with distance, because the vector to the leader is itself used as a velocity. For
  // 25 members and 7.5 m, k is 1.5 and the distance factor is halfway from 2 to 0.3, or 1.15,
  // giving 7.5 * 1.5 * 1.15 = about 12.9 m/s; with 50 or more members it is plainly 7.5 m/s.
  const float k =
      amount >= kBigCrowd ? 1.0f : Mathf::Lerp(kSmallCrowdHurry, 1.0f, static_cast<float>(amount) / kBigCrowd);
  Vector3 toLeader = l->lastPosition - transform()->position();
  toLeader.y = 0.0f;
  const float distance = toLeader.magnitude();
  dir = toLeader * k;
  if (amount < kBigCrowd && distance >= kNearLeaderMetres)
    dir = dir * Mathf::Lerp(kNearHurry, kFarHurry, distance / kFarLeaderMetres);
  // Scaling by k also makes small crowds react faster: 0.15 of the gap per 50 Hz step at k = 1.5,
  // against 0.1 for a big crowd.
  const float ease = dt * kEase * k;
  if (Rigidbody* b = body.get()) {
    b->set_velocity(Vector3::Lerp(b->velocity(), dir, ease));
  } else {
    // With no body the physics step moves nothing, so the position is advanced by hand.
    _velocity = Vector3::Lerp(_velocity, dir, ease);
    transform()->set_position(transform()->position() + _velocity * dt);
  }
  AgentModel* m = agentModel.get();
  if (GameObject* clone = m ? m->model.get() : nullptr) {
    Transform* t = clone->transform();
    const Quaternion current = transform()->rotation() * t->localRotation();
    // Followers turn to face as their leader does, not along their own path. The near-equality
    // test leaves the node tree alone once they match.
    const Quaternion wanted = l->transform()->rotation();
    const float dot = Quaternion::Dot(current, wanted);
    if (dot * dot < kSameRotation) t->set_rotation(Quaternion::Slerp(current, wanted, dt * kEase));
  }
  const bool visible = m && m->IsVisible();

  // Only unseen followers are dropped for being stuck, so nobody on screen deserts the leader
  // while jammed against a wall.
  if (!visible && AccumulatedTime::Reached(_heldUpTime, kHeldUpLost)) {
    _heldUpTime = 0.0f;
    ResetToNpc();
    return false;
  }
  // Tests the time gathered in earlier steps, before this step adds its own. One step back within
  // the leash clears it, so only an unbroken second beyond it loses the follower.
  if (AccumulatedTime::Reached(_outRangeLeaderTime, kOutOfLeashLost)) {
    _outRangeLeaderTime = 0.0f;
    ResetToNpc();
    return false;
  }
  if (distance >= LeashFor(amount)) {
    _outRangeLeaderTime += dt;
  } else {
    _outRangeLeaderTime = 0.0f;
    // The player's followers sense only while on screen; rival followers sense unseen as well. No
    // contacts are checked beyond the leash or during the change-of-hands protection.
    if (invincibleTime <= 0.0f && (_teamId != 0 || visible)) {
      _checkColliderTimer += dt;
      if (AccumulatedTime::Reached(_checkColliderTimer, _checkColliderTimerMax)) {
        _checkColliderTimer = 0.0f;
        CheckContacts();
      }
    }
  }

  if (GameManager::WEED_OUT_MODE) {
    const bool safe = CheckInSafeArea();
    // The ring kills only unseen followers of rival teams whose leader is outside it too. KillSelf
    // restarts the leader's cooldown, so a crowd caught outside shrinks one member at a time
    // rather than all at once.
    if (_teamId != 0 && !safe && !visible && !l->isInSafeArea && l->damageDestroyChildCD <= 0.0f) {
      KillSelf();
      return false;
    }
  }
  return true;
}

void NpcAgent::CheckContacts() {
  PlayerAgent* l = leader.get();
  const AgentManager* registry = AgentManager::Instance();
  if (!l || !registry) return;
  const AgentModel* m = agentModel.get();
  // A full crowd that is out of sight has no use for pedestrians, so the query is asked to leave
  // them out.
  const bool skipPedestrians = l->amount >= l->amountMax && !(m && m->IsVisible());
  const auto mask = static_cast<uint32_t>(registry->GetTeamLayerMask(_teamId, skipPedestrians));
  // The buffer has two slots, so further colliders in range are not reported this time.
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), sensorRange, _results.data(),
                                               static_cast<int>(_results.size()), mask);
  l->TakeFirstContact(_results.data(), n);
  // The raw pointers must not outlive the query, as the colliders may be destroyed later.
  _results.fill(nullptr);
}

Vector3 NpcAgent::GetRandomDirection() {
  static const Vector3 kDirections[] = {Vector3::right, Vector3::left, Vector3::forward, Vector3::back};
  // The index relies on Range leaving out its upper bound; 4 would read past the array.
  return kDirections[MyRandom::Range(0, static_cast<int>(std::size(kDirections)))];
}

// The model is asked first because Wander and Follow turn only the model, not this object.
Vector3 NpcAgent::Facing() const {
  const AgentModel* m = agentModel.get();
  const GameObject* clone = m ? m->model.get() : nullptr;
  Vector3 f = clone ? clone->transform()->forward() : transform()->forward();
  f.y = 0.0f;
  return f.sqrMagnitude() > kMinFacingSq ? f.normalized() : Vector3::forward;
}

Vector3 NpcAgent::GetFreeDirection() {
  // The world is the ground plane, so "1 m above" is the same line cast as on the ground.
  const Vector3 forward = Facing();
  const Vector3 from = transform()->position() + Vector3::up;
  const AgentManager* registry = AgentManager::Instance();
  const uint32_t mask =
      registry ? static_cast<uint32_t>(registry->GetObstacleLayerMask()) : LayerMask::GetMask({"Building", "Wall"});
  std::array<Vector3, kFreeCandidates> candidates;
  std::array<bool, kFreeCandidates> free{};
  constexpr float step = 360.0f / kFreeCandidates;
  // All eight casts come before the choice because heading 0 also needs heading 7, its neighbour
  // on the other side.
  for (int i = 0; i < kFreeCandidates; ++i) {
    candidates[i] = Quaternion::AngleAxis(step * static_cast<float>(i), Vector3::up) * forward;
    RaycastHit hit;
    free[i] = !Physics::Linecast(from, from + candidates[i] * kFreeLookAhead, hit, mask);
  }
  constexpr int n = kFreeCandidates;
  // Requiring both neighbours keeps the person from squeezing past a corner. If only heading 0 is
  // blocked, 0 and 1 fail, and 2 passes with 1 and 3 clear, so the person turns 90 degrees.
  for (int m = 0; m < n; ++m)
    if (free[(m + n - 1) % n] && free[m] && free[(m + 1) % n]) return candidates[m];
  return forward;
}

// Turns the desired velocity by 0, 90 or 180 degrees, which keeps its speed and leaves a grid
// heading on the grid: (5, 0, 0) can become (-5, 0, 0). The body then eases round in Wander.
void NpcAgent::TurnOnRoad() {
  dir = Quaternion::AngleAxis(kRoadTurnDegrees * static_cast<float>(MyRandom::Range(0, kRoadTurns)), Vector3::up) * dir;
}

void NpcAgent::OnCollisionEnter(Collider* other) {
  if (!other || currentState != State::Wondering || !isMoveFromRoad) return;
  const GameObject* go = other->gameObject();
  // Followers wear their team's layer instead of "Npc", so bumping into a crowd member does not
  // trigger a turn.
  if (OnLayer(go, "Wall") || OnLayer(go, "Building") || OnLayer(go, "Npc")) TurnOnRoad();
}

void NpcAgent::OnTriggerEnter(Collider* other) {
  if (!other || currentState != State::Wondering || !isMoveFromRoad) return;
  const GameObject* go = other->gameObject();
  if (OnLayer(go, "Area") && go->CompareTag("RoadPoint")) TurnOnRoad();
}

// Having a body is the whole test, so a person held at zero velocity still counts as moving.
bool NpcAgent::isMoving() const { return body.get() != nullptr; }

// Goes by the leader reference, not currentState, so a follower whose leader has vanished reads as
// wandering even before the next step converts it.
AgentType NpcAgent::agentType() const { return leader.get() ? AgentType::Follow : AgentType::Wondering; }

// Without a model the callback runs at once, so a caller waiting for the shot to finish is not
// left hanging. Hurt does the same.
void NpcAgent::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  if (AgentModel* m = agentModel.get())
    m->Shoot(target, std::move(shootComplete), lockState, playAnimation);
  else if (shootComplete)
    shootComplete();
}

void NpcAgent::Hurt(GameObject* from, std::function<void()> hurtComplete) {
  if (AgentModel* m = agentModel.get())
    m->Hurt(from, std::move(hurtComplete), true);
  else if (hurtComplete)
    hurtComplete();
}

void NpcAgent::SetLockState(bool pause) {
  if (AgentModel* m = agentModel.get()) {
    if (pause)
      m->StopMove();
    else
      m->StartMove();
  }
  // This flag is what holds the body still in FixedUpdate; the model calls above only concern the
  // figure, so the lock works without a model too.
  isLockState = pause;
}

// Drops the leader but leaves currentState and the team number alone; BecomePedestrian sets those
// around this call.
void NpcAgent::Init(const GameObject* model, float range) {
  leader = nullptr;
  if (AgentModel* m = agentModel.get()) m->SetNewCloneModel(model);
  sensorRange = range;
  gameObject()->layer = Layers::NameToLayer("Npc");
  if (AgentModel* m = agentModel.get()) m->StartMove();
}

// Writes no crowd size itself. A killed person is refused, since it can still be found by sensors
// until the frame ends.
void NpcAgent::AddPlayer(PlayerAgent* player, bool popNumber, bool effect) {
  if (!player || killed_) return;
  AgentManager* registry = AgentManager::Instance();
  PlayerAgent* old = leader.get();
  if (currentState == State::Following && old) {
    // Both messages go out while the person still has its old leader, team and parent, so their
    // handlers see the state before the change.
    old->gameObject()->SendMessage("OnHurtByOtherPlayer", std::any(player));
    if (old->amount > kEatNoticeAbove) player->gameObject()->SendMessage("OnEatOtherPlayer", std::any(old));
  } else {
    // Followers are not on the registry's walking list; BecomePedestrian puts the person back on
    // it.
    if (registry) registry->RemoveNpc(this);
    if (player->teamId() == 0 && popNumber) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerGetFollower, gameObject());
  }
  AgentModel* m = agentModel.get();
  // Visibility is read from the model worn until now, so this has to come before the skin is
  // swapped.
  if (effect && registry && m && m->IsVisible()) registry->CreateTeleportingEffect(transform()->position());

  currentState = State::Following;
  leader = player;
  _teamId = player->teamId();
  gameObject()->layer =
      registry ? registry->GetTeamLayer(_teamId) : Layers::NameToLayer("team" + std::to_string(_teamId));
  gameObject()->set_name("Npc" + std::to_string(_teamId));
  if (m) {
    // Followers wear their leader's skin.
    const AgentModel* leaderModel = player->agentModel.get();
    m->SetNewCloneModel(leaderModel ? leaderModel->model.get() : nullptr);
    const LevelManager* level = LevelManager::Instance();
    // Matches the wait for the first touch in FixedUpdate, so the figure does not walk on the spot
    // while its body is held.
    if (_teamId == 0 && !(level && level->UserReady))
      m->StopMove();
    else
      m->StartMove();
  }
  sensorRange = kFollowerSensorRange;
  transform()->SetParent(player->childRoot.get(), true);
  // Without this second of protection, two touching crowds could pass the same person back and
  // forth.
  invincibleTime = kChangeHandsInvincible;
  _outRangeLeaderTime = 0.0f;
  _heldUpTime = 0.0f;
  // A leader with 30 members gives 30 % 20 = 10, so the timer starts at 0.4 * 10 / 20 = 0.2 s and
  // the first check comes after half an interval.
  if (spreadContactChecks)
    _checkColliderTimer =
        _checkColliderTimerMax * static_cast<float>(player->amount % kContactCheckPhases) / kContactCheckPhases;
}

void NpcAgent::ResetToNpc() {
  // The size must drop first, because BecomePedestrian clears the leader through Init.
  if (PlayerAgent* old = leader.get()) old->AddAmount(-1);
  BecomePedestrian();
}

void NpcAgent::LeaveLostLeader() {
  if (killed_) return;
  leader = nullptr;
  BecomePedestrian();
}

void NpcAgent::BecomePedestrian() {
  AgentManager* registry = AgentManager::Instance();
  inDanagerTime = 0.0f;
  // Someone lost outside the ring would otherwise be killed within 0.3 s; the flag spares them
  // until they have been inside once.
  if (!CheckInSafeArea()) createInDanagerAreaFlag = true;
  if (registry) registry->AddNpc(this);
  _teamId = -1;
  transform()->SetParent(registry ? registry->transform() : nullptr, true);
  dir = Vector3::zero;
  if (Rigidbody* b = body.get()) b->set_velocity(Vector3::zero);
  Init(registry ? registry->gameTemplateData.GetModelTemplate(0) : nullptr, kPedestrianSensorRange);
  gameObject()->set_name("Npc");
  currentState = State::Wondering;
  // Protects the person for as long as LostPause holds it still, so the crowd it just left does
  // not pick it straight up again.
  invincibleTime = kChangeHandsInvincible;
  _outRangeLeaderTime = 0.0f;
  _heldUpTime = 0.0f;
  StartRoutine(LostPause());
}

// The lock stops the body through FixedUpdate, and from that standstill Wander draws a fresh
// heading once it is lifted.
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
  // Read once, before the person is detached, and used for both the player's loss event and the
  // dying burst.
  bool visible = m && m->IsVisible();
  PlayerAgent* l = leader.get();
  if (currentState == State::Following && l) {
    l->AddAmount(-1);
    if (l->teamId() == 0 && visible) GlobalEvent::Dispatcher(GlobalEvents::OnPlayerKillFollower, gameObject());
    l->gameObject()->SendMessage("OnHurtByWeedOut", std::any(transform()->position()));
    // Starts the wait that Follow checks before the ring may kill another of this leader's
    // members.
    l->damageDestroyChildCD = ConfigManager::DamageDestroyChildCDMax;
  } else if (AgentManager* registry = AgentManager::Instance()) {
    registry->RemoveNpc(this);
  }
  if (EffectManager* fx = visible ? EffectManager::Instance() : nullptr)
    fx->PlayEffectAt(EffectManager::Names::MagicBlastRed, transform()->position(), 0.0f, kDyingEffectLimit);
  _teamId = -1;
  // Out of the crowd at once, so the leader's child count keeps matching its size.
  transform()->SetParent(nullptr);
  Object::Destroy(gameObject());
}

// Wander reads the stored answer right after calling this. With WEED_OUT_MODE off neither walking
// method refreshes it, so the field may hold an old answer.
bool NpcAgent::CheckInSafeArea() {
  isInSafeArea = ::CheckSafeInArea(transform()->position(), 0.0f);
  return isInSafeArea;
}
