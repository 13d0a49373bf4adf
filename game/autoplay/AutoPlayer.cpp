#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "game/autoplay/WindowPilot.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/world/Building.h"
#include "game/world/CameraManager.h"
#include "game/world/Car.h"
#include "game/world/PathManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;

ENGINE_COMPONENT(AutoPlayer);

namespace {
constexpr float kObstacleProbe = 4.0f;   // metres looked ahead for walls and buildings
constexpr float kCarCloseMetres = 6.0f;  // beyond the sensor, from where the leader runs straight at a car
// Seconds from one blow of a follower to its next: locked for its throw, then waiting to be picked.
constexpr float kFollowerBlowCycle = 1.3f;
constexpr float kThrowSeconds = 0.7f;         // the leader's own blows come once per throw
constexpr float kBlowStepsPerSecond = 60.0f;  // a blow deals the ability value per 1/60 s of physics step
constexpr float kSwitchFraction = 0.5f;       // another pedestrian must be this much nearer to be run at instead
constexpr float kFleeWeight = 3.0f;           // fleeing a bigger crowd counts this many times the goal
constexpr float kKeepBuildingReach = 1.5f;    // of `buildingRange`: a building being pushed into is kept this far
constexpr float kCentreArrived = 5.0f;        // metres from the ring's centre that count as there
constexpr float kCloseCrowdMetres = 1e-3f;    // a crowd this close gives no direction to flee in
constexpr float kShortStretchSq = 1.0f;       // squared metres: a crossing this close is reached
constexpr int kCarHits = 8;                   // cars looked at around the leader
constexpr int kBuildingHits = 6;              // buildings looked at around the leader
// Turns tried, in order, when an obstacle stands in the way; the wanted heading wins ties.
constexpr float kDetours[] = {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f};

Vector3 Flat(Vector3 v) {
  v.y = 0.0f;
  return v;
}

// The ring when its rules are in force and it has started closing in.
const WeedRingManager* ActiveRing() {
  const WeedRingManager* ring = WeedRingManager::Instance();
  if (!GameManager::WEED_OUT_MODE || !ring || !ring->isActiveAndEnabled() || ring->isFirstStartDamage()) return nullptr;
  return ring;
}

Vector3 CameraMoveDirection() {
  const CameraManager* cam = CameraManager::Instance();
  return cam ? cam->MoveDirection : Vector3(1.0f, 0.0f, 0.0f);
}
}  // namespace

AutoPlayer* AutoPlayer::Spawn() {
  GameObject* go = GameObject::Create("[AutoPlayer]");
  Object::DontDestroyOnLoad(go);
  go->AddComponent<WindowPilot>();  // the windows between and around matches
  return go->AddComponent<AutoPlayer>();
}

Vector2 AutoPlayer::DragFor(const Vector3& dir, const Vector3& moveDirection, float pixels) {
  // The input turns a drag into the heading angle between the drag and the camera's drag
  // direction; turning that direction back by the wanted heading gives the drag.
  const float heading = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
  const Vector3 d = Quaternion::AngleAxis(-heading, Vector3::forward) * moveDirection;
  const Vector2 flat(d.x, d.y);
  const float m = std::sqrt(flat.sqrMagnitude());
  return m > 1e-6f ? Vector2(flat.x / m * pixels, flat.y / m * pixels) : Vector2::zero;
}

void AutoPlayer::OnDisable() { Release(); }

void AutoPlayer::Release() {
  if (!pressed_) return;
  Input::InjectPointerUp(lastSent_);
  pressed_ = false;
}

void AutoPlayer::Update() {
  const LevelManager* level = LevelManager::Instance();
  if (level && level->GetInstanceID() != matchId_) {
    matchId_ = level->GetInstanceID();
    ForgetMatch();
  }
  const AgentManager* registry = AgentManager::Instance();
  PlayerAgent* me = registry ? registry->playerLeader.get() : nullptr;
  if (!level || !level->GameReady || level->GameEnd || level->isPaused || !me || me->isDeath) {
    Release();
    return;
  }

  const float dt = Time::deltaTime;
  decideTime_ += dt;
  if (decideTime_ >= decisionInterval || wanted_.sqrMagnitude() == 0.0f) {
    decideTime_ = 0.0f;
    const Vector3 next = ChooseDirection(*me);
    if (next.sqrMagnitude() > 0.0f) wanted_ = next;
  }

  const Vector2 anchor(Screen::width() * 0.5f, Screen::height() * 0.5f);
  if (!pressed_) {
    Input::InjectPointerDown(anchor);
    lastSent_ = anchor;
    pressed_ = true;
    strokeTime_ = 0.0f;
    return;
  }
  strokeTime_ += dt;
  if (strokeTime_ >= strokeSeconds) {
    Release();
    return;
  }
  if (wanted_.sqrMagnitude() == 0.0f) return;
  const Vector2 drag = DragFor(wanted_, CameraMoveDirection(), dragPixels);
  const Vector2 to(anchor.x + drag.x, anchor.y + drag.y);
  if (to.x != lastSent_.x || to.y != lastSent_.y) {
    Input::InjectPointerMove(to);
    lastSent_ = to;
  }
}

void AutoPlayer::ForgetMatch() {
  // Instance ids are never reused, but a car let go in one match says nothing about the next; and
  // a decision or stroke half run would time this match's first ones unlike a new process.
  Release();
  strokeTime_ = 0.0f;
  decideTime_ = 0.0f;
  wanted_ = Vector3::zero;
  lastSent_ = Vector2::zero;
  car_ = nullptr;
  building_ = nullptr;
  npc_ = nullptr;
  carsLetGo_.clear();
  carChaseTime_ = 0.0f;
}

Vector3 AutoPlayer::ChooseDirection(const PlayerAgent& me) {
  const Vector3 here = me.transform()->position();
  bool isBuilding = false;
  Vector3 goal = Goal(me, isBuilding);
  const Vector3 flee = Threat(me);
  Vector3 dir = goal;
  if (flee.sqrMagnitude() > 0.0f) {
    // Running from a bigger crowd beats anything else, but keep drifting towards the goal so
    // that fleeing does not carry the crowd out of the ring.
    dir = (flee * kFleeWeight + goal).normalized();
    isBuilding = false;
  }
  if (dir.sqrMagnitude() == 0.0f) return Vector3::zero;
  return isBuilding ? dir : AroundObstacles(here, dir);
}

Vector3 AutoPlayer::Goal(const PlayerAgent& me, bool& isBuilding) {
  const Vector3 here = me.transform()->position();
  const WeedRingManager* ring = ActiveRing();
  if (ring && !ring->CheckSafeInArea(here, -ringMargin)) return Flat(ring->curSafePoint - here).normalized();
  if (Vector3 goal = PreyGoal(me); goal.sqrMagnitude() > 0.0f) return goal;
  if (Vector3 goal = CarGoal(me); goal.sqrMagnitude() > 0.0f) return goal;
  if (Vector3 goal = BuildingGoal(me); goal.sqrMagnitude() > 0.0f) {
    isBuilding = true;
    return goal;
  }
  if (Vector3 goal = PedestrianGoal(me); goal.sqrMagnitude() > 0.0f) return goal;
  return CentreGoal(me);
}

Vector3 AutoPlayer::PreyGoal(const PlayerAgent& me) const {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return Vector3::zero;
  const Vector3 here = me.transform()->position();
  const PlayerAgent* prey = nullptr;
  float preyDistance = chaseRange;
  for (const auto& ref : registry->leaderList) {
    const PlayerAgent* other = ref.get();
    if (!other || other == &me || other->isDeath || other->amount + chaseMargin > me.amount) continue;
    const float d = Vector3::Distance(here, other->transform()->position());
    if (d < preyDistance) {
      preyDistance = d;
      prey = other;
    }
  }
  return prey ? Flat(prey->transform()->position() - here).normalized() : Vector3::zero;
}

float AutoPlayer::MeetTime(const Vector3& from, float runnerSpeed, const Vector3& at, const Vector3& velocity,
                           Vector3& meetAt) {
  // |at + velocity t - from| = runnerSpeed t, solved for the earliest t >= 0.
  const Vector3 d = Flat(at - from), v = Flat(velocity);
  const float a = v.sqrMagnitude() - runnerSpeed * runnerSpeed;
  const float b = 2.0f * Vector3::Dot(d, v);
  const float c = d.sqrMagnitude();
  float t = -1.0f;
  if (std::fabs(a) < 1e-6f) {
    if (b < 0.0f) t = -c / b;
  } else {
    const float disc = b * b - 4.0f * a * c;
    if (disc >= 0.0f) {
      const float root = std::sqrt(disc);
      const float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
      const float lo = std::min(t1, t2), hi = std::max(t1, t2);
      t = lo >= 0.0f ? lo : hi;
    }
  }
  if (t >= 0.0f) meetAt = at + v * t;
  return t;
}

bool AutoPlayer::NearBiggerCrowd(const PlayerAgent& me, const Vector3& p, float range) const {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return false;
  for (const auto& ref : registry->leaderList) {
    const PlayerAgent* other = ref.get();
    if (!other || other == &me || other->isDeath || other->amount <= me.amount) continue;
    if (Vector3::Distance(Flat(p), Flat(other->transform()->position())) < range) return true;
  }
  return false;
}

bool AutoPlayer::Worth(const PlayerAgent& me, const Car& car) const {
  if (car.isBroken || car.isFadingOut || car.hp > CrowdDamagePerSecond(me.amount) * carSeconds) return false;
  if (std::find(carsLetGo_.begin(), carsLetGo_.end(), car.GetInstanceID()) != carsLetGo_.end()) return false;
  const WeedRingManager* ring = ActiveRing();
  return !ring || ring->CheckSafeInArea(car.transform()->position(), -ringMargin);
}

// Where the car is headed for the next stretch: toward the crossing it drives to, as far as that
// crossing; a car with no crossing ahead keeps its heading.
AutoPlayer::CarPath AutoPlayer::PathOf(const Car& car) {
  const Vector3 at = car.transform()->position();
  CarPath path{at, car.carModel()->forward() * car.speed, std::numeric_limits<float>::infinity()};
  PathManager* paths = PathManager::Instance();
  if (!paths || car.curSelectPoint < 0 || car.speed <= 0.0f) return path;
  const PathManager::Point* target = paths->GetPoint(car.curSelectPoint);
  const Vector3 ahead = target ? Flat(target->position - at) : Vector3::zero;
  if (ahead.sqrMagnitude() < kShortStretchSq) return path;
  path.velocity = ahead.normalized() * car.speed;
  path.seconds = ahead.magnitude() / car.speed;
  return path;
}

Car* AutoPlayer::CarToMeet(const PlayerAgent& me, Vector3& meetAt) const {
  const Vector3 here = me.transform()->position();
  std::array<Collider*, kCarHits> hits{};
  const int n = Physics::OverlapSphereNonAlloc(here, carRange, hits.data(), static_cast<int>(hits.size()),
                                               LayerMask::GetMask({"Car"}));
  Car* best = nullptr;
  float bestTime = carReachSeconds;
  for (int i = 0; i < n; ++i) {
    Car* car = hits[i] ? hits[i]->gameObject()->GetComponentInParent<Car>() : nullptr;
    if (!car || !car->carModel() || !Worth(me, *car)) continue;
    const CarPath path = PathOf(*car);
    Vector3 meet;
    const float t = MeetTime(here, me.speed, path.from, path.velocity, meet);
    // Past its crossing the car may turn anywhere: only a meeting on this stretch is sure.
    if (t >= 0.0f && t < bestTime && t <= path.seconds && !NearBiggerCrowd(me, meet, threatRange)) {
      bestTime = t;
      best = car;
      meetAt = meet;
    }
  }
  return best;
}

Vector3 AutoPlayer::CarGoal(const PlayerAgent& me) {
  const Vector3 here = me.transform()->position();
  // A car within reach is kept: running into it keeps it in reach, from the front (it shoves the
  // leader along) or from behind (the leader is a little faster), and the leader's own blows
  // count only while it runs straight at it.
  Car* car = car_.get();
  Vector3 aim = car ? car->transform()->position() : Vector3::zero;
  const bool close = car && Worth(me, *car) && !NearBiggerCrowd(me, aim, threatRange) &&
                     Vector3::Distance(Flat(here), Flat(aim)) < me.sensorRange + kCarCloseMetres;
  if (!close) {
    Car* next = CarToMeet(me, aim);
    if (next != car) carChaseTime_ = 0.0f;
    car = next;
  }
  car_ = car;
  if (!car) return Vector3::zero;
  carChaseTime_ += decisionInterval;
  if (carChaseTime_ > carChaseSeconds) {
    carsLetGo_.push_back(car->GetInstanceID());
    car_ = nullptr;
    return Vector3::zero;
  }
  return Flat(aim - here).normalized();
}

float AutoPlayer::CrowdDamagePerSecond(int amount) {
  // Every blow locks the one who threw it for a while; a follower is picked for its next blow at
  // random, one pick a physics step.
  const float blow =
      ConfigManager::GetAbilityValue(GameSave::Data().levelBuildingDamage) * kBlowStepsPerSecond * Time::fixedDeltaTime;
  const float followers = static_cast<float>(std::max(0, amount - 1));
  const float perStep =
      static_cast<float>(PlayerAgent::DamagePicksFor(static_cast<int>(followers))) / Time::fixedDeltaTime;
  return blow * (std::min(followers / kFollowerBlowCycle, perStep) + 1.0f / kThrowSeconds);
}

bool AutoPlayer::WorthBreaking(const PlayerAgent& me, const Building& b) const {
  // A crowd pushing into a wall stands still for seconds: it wants the bigger ones well away.
  if (b.isShakeDown || NearBiggerCrowd(me, b.transform()->position(), buildingClearance)) return false;
  return b.hp <= CrowdDamagePerSecond(me.amount) * buildingSeconds;
}

Vector3 AutoPlayer::BuildingGoal(const PlayerAgent& me) {
  const Vector3 here = me.transform()->position();
  Building* current = building_.get();
  if (!current || !WorthBreaking(me, *current) ||
      Vector3::Distance(Flat(here), Flat(current->transform()->position())) > buildingRange * kKeepBuildingReach) {
    // The weakest building in reach falls soonest.
    std::array<Collider*, kBuildingHits> hits{};
    const int n = Physics::OverlapSphereNonAlloc(here, buildingRange, hits.data(), static_cast<int>(hits.size()),
                                                 LayerMask::GetMask({"Building"}));
    current = nullptr;
    for (int i = 0; i < n; ++i) {
      Building* b = hits[i] ? hits[i]->gameObject()->GetComponentInParent<Building>() : nullptr;
      if (b && (!current || b->hp < current->hp) && WorthBreaking(me, *b)) current = b;
    }
    building_ = current;
  }
  return current ? Flat(current->transform()->position() - here).normalized() : Vector3::zero;
}

bool AutoPlayer::WorthHunting(const PlayerAgent& me, const NpcAgent& npc) const {
  const Vector3 p = npc.transform()->position();
  const WeedRingManager* ring = ActiveRing();
  if (npc.currentState != NpcAgent::State::Wondering || (ring && !ring->CheckSafeInArea(p, -ringMargin))) return false;
  return Vector3::Distance(me.transform()->position(), p) < huntRange && !NearBiggerCrowd(me, p, threatRange);
}

Vector3 AutoPlayer::PedestrianGoal(const PlayerAgent& me) {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return Vector3::zero;
  const Vector3 here = me.transform()->position();
  // The pedestrian being run at stays the target unless one much nearer turns up, so the
  // leader does not swing back and forth between two.
  NpcAgent* best = npc_.get();
  if (best && !WorthHunting(me, *best)) best = nullptr;
  float bestDistance = best ? Vector3::Distance(here, best->transform()->position()) * kSwitchFraction : huntRange;
  for (const auto& ref : registry->walkNpcList) {
    NpcAgent* npc = ref.get();
    if (!npc || npc == best) continue;
    const float d = Vector3::Distance(here, npc->transform()->position());
    if (d < bestDistance && WorthHunting(me, *npc)) {
      bestDistance = d;
      best = npc;
    }
  }
  npc_ = best;
  return best ? Flat(best->transform()->position() - here).normalized() : Vector3::zero;
}

// Nothing to hunt nearby: head for the middle of the ring, where the crowds will end up.
Vector3 AutoPlayer::CentreGoal(const PlayerAgent& me) const {
  const WeedRingManager* r = WeedRingManager::Instance();
  if (!r) return Vector3::zero;
  const Vector3 here = me.transform()->position();
  const Vector3 centre =
      ActiveRing() ? r->curSafePoint : (r->ringRoot.get() ? r->ringRoot->position() : r->curSafePoint);
  return Vector3::Distance(Flat(here), Flat(centre)) > kCentreArrived ? Flat(centre - here).normalized()
                                                                      : Vector3::zero;
}

Vector3 AutoPlayer::Threat(const PlayerAgent& me) const {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return Vector3::zero;
  const Vector3 here = me.transform()->position();
  Vector3 flee = Vector3::zero;
  for (const auto& ref : registry->leaderList) {
    const PlayerAgent* other = ref.get();
    if (!other || other == &me || other->isDeath || other->amount <= me.amount) continue;
    const Vector3 away = Flat(here - other->transform()->position());
    const float d = away.magnitude();
    if (d >= threatRange || d < kCloseCrowdMetres) continue;
    flee = flee + away.normalized() * ((threatRange - d) / threatRange);
  }
  return flee.normalized();
}

Vector3 AutoPlayer::AroundObstacles(const Vector3& from, const Vector3& dir) {
  const uint32_t mask = LayerMask::GetMask({"Building", "Wall"});
  RaycastHit hit;
  if (!Physics::Raycast(from, dir, hit, kObstacleProbe, mask)) return dir;
  for (float turn : kDetours) {
    const Vector3 d = Quaternion::AngleAxis(turn, Vector3::up) * dir;
    if (!Physics::Raycast(from, d, hit, kObstacleProbe, mask)) return d;
  }
  return dir;
}
