/*
 * Steers a computer-played leader by writing targetPos, which TargetPos() hands out. The state
 * machine added in Awake runs the hooks: Wait holds until the level is ready, Searching looks for
 * a target at intervals of reactionTime, and Seek follows it until ServeLockedTarget drops it and
 * Searching starts again. Messages about hurt or eaten followers can cut in with Escape, Seek or
 * FindSafeArea. The states share the locked targets, so a handler that forces a state sets or
 * clears locks first. Update runs beside this and only grants free followers.
 */
#include "game/core/AIInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/BhvFSM.h"
#include "game/core/IBuildingTarget.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/utils/AccumulatedTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorUtils::AccumulatedTime;
using QorUtils::MyRandom;

ENGINE_COMPONENT(AIInput, OnHurtByWeedOut, OnHurtByOtherPlayer, OnEatOtherPlayer, OnWaitEnter, OnWaitUpdate, OnWaitExit,
                 OnSearchingEnter, OnSearchingUpdate, OnSeekUpdate, OnFindSafeAreaEnter, OnFindSafeAreaUpdate,
                 OnEscapeEnter, OnEscapeUpdate);

namespace {
constexpr float kCloseBuildingRange = 10.0f;  // metres
constexpr int kRoamFromAmount = 100;          // crowds this big walk the roads instead of hunting
constexpr float kPointReached = 10.0f;        // metres
constexpr float kNpcTooFar = 20.0f;           // metres
constexpr float kChaseTooFar = 50.0f;         // metres
constexpr float kThreatTooFar = 100.0f;       // metres
constexpr float kEscapeProbe = 5.0f;          // metres looked ahead when fleeing
constexpr float kEscapeSidestep = 25.0f;      // metres along a wall
constexpr float kEscapeMaxTime = 10.0f;       // seconds
constexpr float kSafeAreaMaxTime = 5.0f;      // seconds in FindSafeArea
constexpr float kSafeAreaSettled = 3.0f;      // seconds inside the ring before searching again
constexpr int kFakeFollowerFromAmount = 30;

}  // namespace

const char* AIInput::StateName(State s) {
  switch (s) {
    case State::Wait: return "Wait";
    case State::Searching: return "Searching";
    case State::Seek: return "Seek";
    case State::Escape: return "Escape";
    case State::FindSafeArea: return "FindSafeArea";
  }
  return "Wait";
}

// The model is looked up before Wait is entered because OnWaitEnter plays its idle animation, and
// the states are registered before ChangeState names one of them.
void AIInput::Awake() {
  buildingMask_ = LayerMask::GetMask({"Building"});
  obstacleMask_ = LayerMask::GetMask({"Building", "Wall"});
  model = GetComponent<AgentModel>();
  playerAgent = GetComponent<PlayerAgent>();
  FSM = gameObject()->AddComponent<BhvFSM>();
  for (State s : {State::Wait, State::Searching, State::Seek, State::Escape, State::FindSafeArea})
    FSM->AddState(StateName(s));
  ChangeState(State::Wait);
}

void AIInput::ChangeState(State s) {
  // Without a state machine, as before Awake, the request is dropped and nothing is remembered for
  // later.
  if (BhvFSM* fsm = FSM.get()) fsm->ChangeState(StateName(s));
}

bool AIInput::IsState(State s) const { return FSM.get() && FSM->CompareState(StateName(s)); }

void AIInput::SetAILevel(Difficult level) {
  difficult = level;
  AIConfig& c = AISetting;
  // These switches are the same for all levels. EASY does not set seekTimeMax, so it keeps the
  // value it had, 5 seconds by default.
  c.escape = true;
  c.searchNpc = true;
  c.searchBuildingProbability = 0.0f;
  switch (level) {
    case Difficult::EASY:
      c.seek = false;
      c.searchPlayer = false;
      c.searchBuilding = false;
      c.reactionTime = 1.2f;
      if (PlayerAgent* leader = playerAgent.get()) leader->allowCheckBuilding = false;
      break;
    case Difficult::NORMAL:
      c.seek = false;
      c.searchPlayer = false;
      c.searchBuilding = true;
      c.seekTimeMax = 3.0f;
      c.reactionTime = 0.8f;
      break;
    case Difficult::HARD:
      c.seek = true;
      c.searchPlayer = true;
      c.searchBuilding = true;
      c.seekTimeMax = 6.0f;
      c.reactionTime = 0.5f;
      break;
  }
}

int AIInput::amount() const {
  const PlayerAgent* leader = playerAgent.get();
  // Without a leader the crowd counts as one person, so size comparisons still have a number to
  // work with.
  return leader ? leader->amount : 1;
}

Vector3 AIInput::position() const { return transform()->position(); }

bool AIInput::LeaderInSafeArea() const {
  const WeedRingManager* ring = WeedRingManager::Instance();
  // A scene without a ring counts as safe everywhere, which keeps the AI out of FindSafeArea
  // there.
  return !ring || ring->CheckSafeInArea(position(), 0.0f);
}

IBuildingTarget* AIInput::building() const { return dynamic_cast<IBuildingTarget*>(lockBuilding.get()); }

// --- Wait -------------------------------------------------------------------------------------

void AIInput::OnWaitEnter() {
  velocity = Vector3::zero;
  targetPos = Vector3::zero;
  if (AgentModel* m = model.get()) m->PlayAnimation("idle");
}

void AIInput::OnWaitUpdate() {
  const LevelManager* level = LevelManager::Instance();
  // Polled on each update; with no LevelManager the leader simply stays in Wait.
  if (level && level->GameReady) ChangeState(State::Searching);
}

void AIInput::OnWaitExit() {
  if (AgentModel* m = model.get()) m->StartMove();
}

// --- Searching --------------------------------------------------------------------------------

void AIInput::OnSearchingEnter() {
  lockedPoint.reset();
  lockedNpc = nullptr;
  lockedPlayer = nullptr;
  if (PlayerAgent* leader = playerAgent.get()) leader->allowCheckBuilding = false;
  searchTime = 0.0f;
}

void AIInput::OnSearchingUpdate() {
  searchTime += Time::deltaTime;
  // Searches are spaced by the level's reaction time: 1.2 seconds on EASY, 0.5 on HARD. Until then
  // targetPos keeps its last value, so the leader goes on walking.
  if (!AccumulatedTime::Reached(searchTime, AISetting.reactionTime)) return;
  searchTime = 0.0f;

  // Safety comes before any target: this returns before a lock is chosen. Only HARD returns to the
  // ring by itself; NORMAL does so only through OnHurtByWeedOut.
  if (GameManager::WEED_OUT_MODE && difficult == Difficult::HARD && !LeaderInSafeArea()) {
    ChangeState(State::FindSafeArea);
    return;
  }
  if (AISetting.searchBuilding) {
    lockBuilding = GetCloseBuilding(kCloseBuildingRange);
    if (lockBuilding.get() && MyRandom::Range(0.0f, 1.0f) > AISetting.searchBuildingProbability) lockBuilding = nullptr;
  }
  if (AISetting.searchPlayer) lockedPlayer = nullptr;
  // A pedestrian who has meanwhile joined this very team is no prey any more.
  if (const NpcAgent* npc = lockedNpc.get(); npc && npc->leader.get() == playerAgent.get()) lockedNpc = nullptr;

  const bool anything = lockedPoint || lockedNpc.get() || lockBuilding.get() || lockedPlayer.get();
  if (!anything) {
    // Random walking needs no lock and no Seek: targetPos is set directly, the state stays
    // Searching, and the next search picks a new point.
    if (!AISetting.searchNpc) {
      Vector3 wander = Random::insideUnitSphere() * Random::Range(10.0f, 40.0f);
      wander.y = 0.0f;  // the ground is the plane the navigation walks on
      targetPos = position() + wander;
      return;
    }
    // A crowd of 99 still hunts the nearest pedestrian, however far away; from 100 on it heads for
    // a road point instead.
    if (amount() >= kRoamFromAmount)
      LockRoadPoint();
    else
      lockedNpc = GetCloseNpc(-1.0f);
  }
  // Tested a second time because the lookups above may have found nothing. Then the state stays
  // Searching and tries again after another reaction time.
  if (lockedPoint || lockedNpc.get() || lockBuilding.get() || lockedPlayer.get()) ChangeState(State::Seek);
}

// Locks a random neighbour of the closest road point, leaving out the id locked last time. With
// neighbours 4 and 7 and last id 4 the choice is 7; with 4 as the only neighbour it is 4 again.
// Negative ids are skipped, and with no choice left lockedPoint stays empty.
void AIInput::LockRoadPoint() {
  PathManager* paths = PathManager::Instance();
  PathManager::Point* closest = paths ? paths->GetClosestPoint(position(), false) : nullptr;
  if (!closest) return;
  std::vector<int> choices;
  for (int id : closest->closePoints)
    if (id >= 0 && id != lastLockPointId) choices.push_back(id);
  // A dead end whose only way out is the point just left: turn back along it.
  if (choices.empty() && lastLockPointId >= 0 &&
      std::find(closest->closePoints.begin(), closest->closePoints.end(), lastLockPointId) !=
          closest->closePoints.end())
    choices.push_back(lastLockPointId);
  if (choices.empty()) return;
  const int id = MyRandom::List(choices);
  if (PathManager::Point* p = paths->GetPoint(id)) {
    // The point is copied, so the lock does not depend on the path manager's storage. The id is
    // remembered only when the lookup succeeds.
    lockedPoint = *p;
    lastLockPointId = p->id;
  }
}

// --- Seek -------------------------------------------------------------------------------------

// Serves the first locked target; false once it has been dropped (or there is none).
bool AIInput::ServeLockedTarget() {
  const float seekTimeMax = AISetting.seekTimeMax;
  // The time counts from entry into the state, not from the choice of target. Without a state
  // machine it reads 0, so no target would time out.
  const float inState = FSM.get() ? FSM->duration : 0.0f;
  const Vector3 here = position();

  if (lockedPoint) {
    PathManager* paths = PathManager::Instance();
    const Transform* root = paths ? paths->crossPointRoot.get() : nullptr;
    // Point positions are local to the root of the crossings and are converted on each call;
    // without a root they are taken as world positions.
    const Vector3 p = root ? root->TransformPoint(lockedPoint->position) : lockedPoint->position;
    targetPos = p;
    // Reaching the point and running out of time end the lock alike: on HARD a point 200 metres
    // away is given up after 6 seconds.
    if (Vector3::Distance(here, p) < kPointReached || inState >= seekTimeMax) {
      lockedPoint.reset();
      return false;
    }
    return true;
  }
  if (NpcAgent* npc = lockedNpc.get()) {
    // targetPos is written before the tests below. GetCloseNpc may pick someone 60 metres away;
    // the lock then falls at once to the 20 metre limit, yet the leader keeps heading for that
    // spot until a later search or state moves the target.
    targetPos = npc->transform()->position();
    if (npc->currentState != NpcAgent::State::Wondering || Vector3::Distance(here, targetPos) >= kNpcTooFar ||
        inState >= seekTimeMax) {
      lockedNpc = nullptr;
      return false;
    }
    return true;
  }
  if (lockBuilding.get()) {
    PlayerAgent* leader = playerAgent.get();
    // The permission to check buildings lasts as long as the lock: it is given here, withdrawn
    // when the building is dropped, and withdrawn again on entering Searching.
    if (leader) leader->allowCheckBuilding = true;
    const IBuildingTarget* b = building();
    if (!b || b->GetHP() <= 0.0f || inState >= seekTimeMax) {
      if (leader) leader->allowCheckBuilding = false;
      lockBuilding = nullptr;
      return false;
    }
    return true;
  }
  if (PlayerAgent* other = lockedPlayer.get()) {
    targetPos = other->transform()->position();
    // Only a strictly smaller crowd is worth chasing: 20 against 20 ends the chase, 19 against 20
    // goes on.
    if (other->amount >= amount() || Vector3::Distance(here, targetPos) >= kChaseTooFar || inState >= seekTimeMax) {
      lockedPlayer = nullptr;
      return false;
    }
    return true;
  }
  return false;
}

void AIInput::OnSeekUpdate() {
  if (!ServeLockedTarget()) ChangeState(State::Searching);
}

// --- FindSafeArea -----------------------------------------------------------------------------

void AIInput::OnFindSafeAreaEnter() { inFindSafeAreaTimer = 0.0f; }

void AIInput::OnFindSafeAreaUpdate() {
  // Copied on each update, so the leader follows the safe point if it moves.
  if (const WeedRingManager* ring = WeedRingManager::Instance()) targetPos = ring->curSafePoint;
  // The timer measures one unbroken stay: a single update outside the ring sets it back to zero.
  if (LeaderInSafeArea())
    inFindSafeAreaTimer += Time::deltaTime;
  else
    inFindSafeAreaTimer = 0.0f;
  const float inState = FSM.get() ? FSM->duration : 0.0f;
  // Ends after 3 settled seconds, or after 5 seconds in the state wherever the leader is. If a
  // HARD leader is still outside by then, its next search can send it straight back here.
  if (AccumulatedTime::Reached(inState, kSafeAreaMaxTime) ||
      AccumulatedTime::Reached(inFindSafeAreaTimer, kSafeAreaSettled))
    ChangeState(State::Searching);
}

// --- Escape -----------------------------------------------------------------------------------

void AIInput::OnEscapeEnter() { escapeTimer = 0.0f; }

void AIInput::OnEscapeUpdate() {
  escapeTimer += Time::deltaTime;
  if (PlayerAgent* threat = lockedPlayer.get()) {
    const Vector3 here = position();
    const Vector3 from = threat->transform()->position();
    // Flight ends only when the other crowd is strictly smaller; one of equal size is still a
    // threat, unlike in Seek, where equal size ends the chase.
    if (Vector3::Distance(here, from) >= kThreatTooFar || threat->amount < amount()) {
      lockedPlayer = nullptr;
    } else {
      Vector3 v = here - from;
      // The height difference is removed before normalizing, so a threat on higher ground does not
      // tilt the escape direction.
      v.y = 0.0f;
      const Vector3 away = v.normalized();
      RaycastHit hit;
      // With a wall or building within 5 metres straight ahead, the target moves a quarter turn
      // aside and 25 metres out, to lead along the obstacle. Otherwise it stays 5 metres ahead and
      // is renewed on each update, so the leader never catches up with it.
      if (Physics::Raycast(here, away, hit, kEscapeProbe, obstacleMask_))
        targetPos = here + (Quaternion::AngleAxis(90.0f, Vector3::up) * away) * kEscapeSidestep;
      else
        targetPos = here + away * kEscapeProbe;
      // After 10 seconds the threat is forgotten even if it is still close.
      if (AccumulatedTime::Reached(escapeTimer, kEscapeMaxTime)) lockedPlayer = nullptr;
    }
  }
  // Also covers a threat that has ceased to exist, since its reference then yields null.
  if (!lockedPlayer.get()) ChangeState(State::Searching);
}

// --- Reactions --------------------------------------------------------------------------------

void AIInput::OnHurtByWeedOut(Vector3) {
  if (!AISetting.escape || difficult == Difficult::EASY) return;
  // Only a draw above 0.7 reacts, about three hits in ten, so leaders do not all turn back at the
  // first damage.
  if (!(MyRandom::Range(0.0f, 1.0f) > 0.7f)) return;
  lockBuilding = nullptr;
  lockedNpc = nullptr;
  lockedPlayer = nullptr;
  ChangeState(State::FindSafeArea);
}

void AIInput::OnHurtByOtherPlayer(PlayerAgent* player) {
  if (!AISetting.escape) return;
  lockBuilding = nullptr;
  lockedNpc = nullptr;
  // Set before the state changes: OnEscapeUpdate goes back to Searching as soon as it finds no
  // locked player.
  lockedPlayer = player;
  ChangeState(State::Escape);
}

void AIInput::OnEatOtherPlayer(PlayerAgent* player) {
  // SetAILevel turns seek on for HARD alone, so the other two levels ignore this message.
  if (!AISetting.seek) return;
  if (!(MyRandom::Range(0.0f, 1.0f) > 0.5f)) return;
  // Building and pedestrian are cleared because ServeLockedTarget would serve them ahead of the
  // player.
  lockBuilding = nullptr;
  lockedNpc = nullptr;
  lockedPlayer = player;
  ChangeState(State::Seek);
}

// --- Free followers ---------------------------------------------------------------------------

float AIInput::FakeFollowerPeriod(Difficult level, int amount) {
  // Zero means no free followers. A crowd of 29 gets none; from 30 on HARD earns one a second and
  // NORMAL one every two seconds, while EASY gets none at any size.
  if (amount < kFakeFollowerFromAmount) return 0.0f;
  if (level == Difficult::HARD) return 1.0f;
  if (level == Difficult::NORMAL) return 2.0f;
  return 0.0f;
}

void AIInput::Update() { TickFakeFollowers(); }

void AIInput::TickFakeFollowers() {
  const LevelManager* level = LevelManager::Instance();
  if (!level || !level->GameReady || level->isPaused) return;
  // Outside the ring the timer is held, not reset, so time already gathered still counts after the
  // return.
  if (!LeaderInSafeArea()) return;
  const float period = FakeFollowerPeriod(difficult, amount());
  if (period <= 0.0f) return;
  fakeAddNpcTimer += Time::deltaTime;
  if (!AccumulatedTime::Reached(fakeAddNpcTimer, period)) return;
  const AgentModel* m = model.get();
  if (!m || !m->IsVisible()) return;  // off screen the timer keeps growing
  // Set to zero rather than reduced by the period, so 12 seconds spent off screen yield one
  // follower on return, not twelve.
  fakeAddNpcTimer = 0.0f;
  AgentManager* registry = AgentManager::Instance();
  if (PlayerAgent* leader = playerAgent.get(); registry && leader)
    registry->CreateFollower(leader, position(), false, false);
}

// --- Target choice ----------------------------------------------------------------------------

NpcAgent* AIInput::GetCloseNpc(float range) const {
  const Vector3 here = position();
  NpcAgent* best = nullptr;
  // Starting from infinity lets the first candidate win; with no candidate the result is null.
  float bestDistance = std::numeric_limits<float>::infinity();
  if (range <= 0.0f) {
    const AgentManager* registry = AgentManager::Instance();
    if (!registry) return nullptr;
    for (const Ref<NpcAgent>& ref : registry->walkNpcList) {
      NpcAgent* npc = ref.get();
      // The list may hold references to pedestrians that no longer exist.
      if (!npc) continue;
      const float d = Vector3::Distance(here, npc->transform()->position());
      if (d < bestDistance) {
        bestDistance = d;
        best = npc;
      }
    }
    return best;
  }
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* leader = playerAgent.get();
  // The team mask is an inverted one: it leaves out the own team and the scenery but lets other
  // teams' followers through. Without a manager or leader only the Npc layer is searched.
  const uint32_t mask = registry && leader ? static_cast<uint32_t>(registry->GetTeamLayerMask(leader->teamId(), false))
                                           : LayerMask::GetMask({"Npc"});
  for (Collider* c : Physics::OverlapSphere(here, range, mask)) {
    NpcAgent* npc = c->gameObject() ? c->gameObject()->GetComponent<NpcAgent>() : nullptr;
    // The inverted mask also admits layers that hold no people, so hits without an NpcAgent are
    // expected here.
    if (!npc) continue;
    const float d = Vector3::Distance(here, npc->transform()->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = npc;
    }
  }
  return best;
}

Component* AIInput::GetCloseBuilding(float range) const {
  Component* best = nullptr;
  float bestHp = std::numeric_limits<float>::infinity();
  const int crowd = amount();
  for (Collider* c : Physics::OverlapSphere(position(), range, buildingMask_)) {
    GameObject* go = c->gameObject();
    IBuildingTarget* b = go ? go->GetComponentInParent<IBuildingTarget>() : nullptr;
    if (!b) continue;
    const float hp = b->GetHP();
    // The crowd must exceed one person per 20 hit points, rounded down: 100 points give 5, so 5
    // people pass the building by and 6 may attack it.
    if (crowd <= static_cast<int>(std::floor(hp / 20.0f))) continue;
    if (hp <= bestHp) {  // of equal hit points the one found last
      bestHp = hp;
      // The interface is cast back to Component because lockBuilding stores a component reference;
      // building() casts the other way.
      best = dynamic_cast<Component*>(b);
    }
  }
  return best;
}
