/*
 * Plays the match by injecting pointer strokes, so the crowd is steered through the same input a
 * finger would use. Update checks that the level is running and the leader alive, picks a heading
 * at intervals and sends it as a drag from the screen's centre. The heading comes from
 * ChooseDirection, which mixes a goal with the flight from bigger crowds and bends the result
 * around walls. The pressed state and last position are kept between frames, so a stroke is also
 * released when play stops.
 */
#include "game/core/AutoPlayer.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/world/CameraManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;

ENGINE_COMPONENT(AutoPlayer);

namespace {
constexpr float kObstacleProbe = 4.0f;  // metres looked ahead for walls and buildings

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
  // The object outlives scene changes, so Update looks up the level and the registry anew each
  // frame instead of keeping them.
  Object::DontDestroyOnLoad(go);
  return go->AddComponent<AutoPlayer>();
}

Vector2 AutoPlayer::DragFor(const Vector3& dir, const Vector3& moveDirection, float pixels) {
  // The input turns a drag into the heading angle between the drag and the camera's drag
  // direction; turning that direction back by the wanted heading gives the drag.
  const float heading = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
  // With a camera direction of (1, 0, 0) and 100 pixels, a heading along +z gives the drag (100,
  // 0), and one along +x, 90 degrees, gives (0, -100).
  const Vector3 d = Quaternion::AngleAxis(-heading, Vector3::forward) * moveDirection;
  const Vector2 flat(d.x, d.y);
  const float m = std::sqrt(flat.sqrMagnitude());
  // Scaled to the wanted length whatever the length of the camera's direction; a vector too short
  // to divide by gives no drag.
  return m > 1e-6f ? Vector2(flat.x / m * pixels, flat.y / m * pixels) : Vector2::zero;
}

void AutoPlayer::OnDisable() { Release(); }

// Does nothing without a press, so it can be called from every exit. The pointer goes up where it
// was last sent, which adds no extra movement.
void AutoPlayer::Release() {
  if (!pressed_) return;
  Input::InjectPointerUp(lastSent_);
  pressed_ = false;
}

void AutoPlayer::Update() {
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  PlayerAgent* me = registry ? registry->playerLeader.get() : nullptr;
  if (!level || !level->GameReady || level->GameEnd || level->isPaused || !me || me->isDeath) {
    Release();
    return;
  }

  const float dt = Time::deltaTime;
  decideTime_ += dt;
  // Without a heading yet, a new choice is made every frame instead of waiting for the interval.
  if (decideTime_ >= decisionInterval || wanted_.sqrMagnitude() == 0.0f) {
    decideTime_ = 0.0f;
    const Vector3 next = ChooseDirection(*me);
    // A zero answer means no preference, and the crowd keeps its previous heading.
    if (next.sqrMagnitude() > 0.0f) wanted_ = next;
  }

  const Vector2 anchor(Screen::width() * 0.5f, Screen::height() * 0.5f);
  // The press gets a frame of its own at the centre, so the moves that follow have a fixed point
  // to be measured from.
  if (!pressed_) {
    Input::InjectPointerDown(anchor);
    lastSent_ = anchor;
    pressed_ = true;
    strokeTime_ = 0.0f;
    return;
  }
  strokeTime_ += dt;
  // Strokes are ended regularly; the next frame presses again at the centre.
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

Vector3 AutoPlayer::ChooseDirection(const PlayerAgent& me) const {
  const Vector3 here = me.transform()->position();
  bool isBuilding = false;
  Vector3 goal = Goal(me, isBuilding);
  const Vector3 flee = Threat(me);
  Vector3 dir = goal;
  // Fleeing along +x with the goal along +z gives (3, 0, 1), about 18 degrees off the straight
  // escape. Even with the goal right behind the threat, the sum still points away from it.
  if (flee.sqrMagnitude() > 0.0f) {
    // Running from a bigger crowd beats anything else, but keep drifting towards the goal so
    // that fleeing does not carry the crowd out of the ring.
    dir = (flee * 3.0f + goal).normalized();
    isBuilding = false;
  }
  if (dir.sqrMagnitude() == 0.0f) return Vector3::zero;
  // A building that is the goal must be run into, so the probe that steers around buildings is
  // skipped for it.
  return isBuilding ? dir : AroundObstacles(here, dir);
}

// Goals are tried in order and the first that applies wins: back into the ring, a smaller crowd, a
// building, a pedestrian, the ring's middle. isBuilding is only ever set to true here, so the
// caller passes it in as false.
Vector3 AutoPlayer::Goal(const PlayerAgent& me, bool& isBuilding) const {
  const Vector3 here = me.transform()->position();
  auto toward = [&](const Vector3& p) { return Flat(p - here).normalized(); };

  const WeedRingManager* ring = ActiveRing();
  if (ring && !ring->CheckSafeInArea(here, -ringMargin)) return toward(ring->curSafePoint);

  const AgentManager* registry = AgentManager::Instance();
  if (registry) {
    const PlayerAgent* prey = nullptr;
    // Starts at the range limit, so one comparison both rejects leaders out of range and finds the
    // nearest.
    float preyDistance = chaseRange;
    for (const auto& ref : registry->leaderList) {
      const PlayerAgent* other = ref.get();
      // With a margin of 5 and a crowd of 30, a leader with 25 is prey and one with 26 is not.
      if (!other || other == &me || other->isDeath || other->amount + chaseMargin > me.amount) continue;
      const float d = Vector3::Distance(here, other->transform()->position());
      if (d < preyDistance) {
        preyDistance = d;
        prey = other;
      }
    }
    if (prey) return toward(prey->transform()->position());
  }

  if (me.amount >= breakBuildingsFrom) {
    std::array<Collider*, 3> hits{};
    int n = Physics::OverlapSphereNonAlloc(here, buildingRange, hits.data(), static_cast<int>(hits.size()),
                                           LayerMask::GetMask({"Building"}));
    // The first hit is taken without comparing distances.
    if (n > 0 && hits[0]->transform()) {
      isBuilding = true;
      return toward(hits[0]->transform()->position());
    }
  }

  if (registry) {
    const NpcAgent* best = nullptr;
    float bestDistance = huntRange;
    for (const auto& ref : registry->walkNpcList) {
      const NpcAgent* npc = ref.get();
      if (!npc) continue;
      const Vector3 p = npc->transform()->position();
      if (ring && !ring->CheckSafeInArea(p, -ringMargin)) continue;  // it dies out there anyway
      const float d = Vector3::Distance(here, p);
      if (d < bestDistance) {
        bestDistance = d;
        best = npc;
      }
    }
    if (best) return toward(best->transform()->position());
  }

  // Nothing to hunt nearby: head for the middle of the ring, where the crowds will end up.
  if (const WeedRingManager* r = WeedRingManager::Instance()) {
    const Vector3 centre = ring ? r->curSafePoint : (r->ringRoot.get() ? r->ringRoot->position() : r->curSafePoint);
    // Within 5 metres of the middle no goal is given, so the old heading stays and the crowd does
    // not twitch about the point.
    if (Vector3::Distance(Flat(here), Flat(centre)) > 5.0f) return toward(centre);
  }
  return Vector3::zero;
}

Vector3 AutoPlayer::Threat(const PlayerAgent& me) const {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return Vector3::zero;
  const Vector3 here = me.transform()->position();
  Vector3 flee = Vector3::zero;
  for (const auto& ref : registry->leaderList) {
    const PlayerAgent* other = ref.get();
    // Only strictly bigger crowds count; an equal one is no threat.
    if (!other || other == &me || other->isDeath || other->amount <= me.amount) continue;
    const Vector3 away = Flat(here - other->transform()->position());
    const float d = away.magnitude();
    // A leader on the same spot gives no direction to run in.
    if (d >= threatRange || d < 1e-3f) continue;
    // Nearer crowds push harder: with a range of 10, one at 2 metres weighs 0.8 and one at 8
    // metres 0.2.
    flee = flee + away.normalized() * ((threatRange - d) / threatRange);
  }
  // Only the direction is passed on, not how strong the threat is; zero means there is nothing to
  // flee.
  return flee.normalized();
}

Vector3 AutoPlayer::AroundObstacles(const Vector3& from, const Vector3& dir) {
  const uint32_t mask = LayerMask::GetMask({"Building", "Wall"});
  RaycastHit hit;
  if (!Physics::Raycast(from, dir, hit, kObstacleProbe, mask)) return dir;
  // Small turns come first and sides alternate, so the detour is the smallest one listed that is
  // clear: with ahead and 30 degrees blocked, -30 is next.
  for (float turn : {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
    const Vector3 d = Quaternion::AngleAxis(turn, Vector3::up) * dir;
    if (!Physics::Raycast(from, d, hit, kObstacleProbe, mask)) return d;
  }
  // With every probe blocked the wanted direction is kept, so the leader pushes on instead of
  // stopping.
  return dir;
}
