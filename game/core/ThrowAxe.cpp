/*
 * Flies an axe along an arc, then hands its object to the EffectManager or, without one, switches
 * it off. Throw picks the mesh, stores the flight and starts the clock; Update moves and spins the
 * axe by elapsed time and calls Land when the time is up. isRunning ties them together: after
 * Land, Update does nothing until the next Throw.
 */
#include "game/core/ThrowAxe.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/AgentManager.h"
#include "game/core/models/AxeModelBuilder.h"
#include "game/world/EffectManager.h"
#include "game/world/MatchSounds.h"

using namespace engine;

ENGINE_COMPONENT(ThrowAxe);

namespace {
constexpr float kSpinDegreesPerSecond = 720.0f;
constexpr float kHitVolume = 0.45f;  // one chop among many: the crowd's, not a solo
constexpr float kPi = 3.14159265358979f;
}  // namespace

void ThrowAxe::Awake() {
  if (!mesh.get())
    for (Transform* c : transform()->children())
      if (auto* r = c->gameObject()->GetComponent<MeshRenderer>()) {
        mesh = r;
        break;
      }
}

// The second modulo handles negative ids, since C++ keeps the sign: -1 among 4 gives -1, then 3.
// An empty list gives -1, which sends Throw to the team colour instead.
int ThrowAxe::MeshIndex(int type, int count) {
  if (count <= 0) return -1;
  return ((type % count) + count) % count;
}

void ThrowAxe::Throw(int type, float flightDuration, float arcHeight, const Vector3& start, const Vector3& end) {
  if (MeshRenderer* r = mesh.get()) {
    if (int i = MeshIndex(type, static_cast<int>(meshes.size())); i >= 0) {
      r->mesh = meshes[i];
    } else if (AgentManager* registry = AgentManager::Instance()) {
      if (auto team = registry->FindTeam(type)) {
        static AxeModelBuilder axes;  // one mesh per colour for the whole run
        r->mesh = axes.Get(team->teamColor);
        if (!r->sharedMaterial) r->sharedMaterial = AxeModelBuilder::SharedMaterial();
      }
    }
  }
  duration = flightDuration;
  height = arcHeight;
  startPos = start;
  endPos = end;
  time = 0.0f;
  isRunning = true;
  transform()->set_position(start);
  // Cleared after the move, so no streak is drawn from the axe's previous place.
  if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
}

// The sine adds nothing at the ends and the full height halfway: with height 10, p = 0.5 lies 10
// above the line's middle.
Vector3 ThrowAxe::PositionAt(float p) const {
  const float q = std::min(std::max(p, 0.0f), 1.0f);
  return Vector3(startPos.x + (endPos.x - startPos.x) * q,
                 startPos.y + (endPos.y - startPos.y) * q + std::sin(kPi * q) * height,
                 startPos.z + (endPos.z - startPos.z) * q);
}

void ThrowAxe::Update() {
  if (!isRunning) return;
  time += Time::deltaTime;
  transform()->Rotate(Vector3(kSpinDegreesPerSecond * Time::deltaTime, 0.0f, 0.0f));
  // A zero duration goes straight to the end point instead of dividing by zero.
  transform()->set_position(PositionAt(duration > 0.0f ? time / duration : 1.0f));
  if (time >= duration) Land();
}

void ThrowAxe::Land() {
  isRunning = false;
  MatchSounds::PlaySeen(MatchSounds::AxeHit, transform()->position(), kHitVolume);
  if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
  if (EffectManager* fx = EffectManager::Instance())
    fx->PutEffectObject(EffectManager::Names::ThrowAxe, gameObject());
  else
    gameObject()->SetActive(false);
}
