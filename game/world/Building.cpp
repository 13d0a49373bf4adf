/*
 * Runs a building from its first hit to its removal, and lends it a see-through material while
 * something asks for one. Both Damage overloads note the attacking leader and pass to DamageSelf,
 * which shakes the building or, at zero hit points, calls ShakeDown. That builds one tween
 * sequence whose callbacks run ReleasePeople and then ReleaseBuilding, so the order of the
 * demolition lies in the sequence's times. isShakeDown guards the whole path, and the tweens carry
 * the game object as their target so they can be found and killed together.
 */
#include "game/world/Building.h"

#include <algorithm>
#include <limits>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/IAgent.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/utils/AccumulatedTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/DamageFeedback.h"
#include "game/world/DamageableBoxes.h"
#include "game/world/EffectManager.h"
#include "game/world/MatchSounds.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(Building);

namespace {
constexpr const char* kDebrisEffect = EffectManager::Names::BlockPieces;
constexpr float kDriftSpeed = 6.0f;  // metres per second, per axis, while it collapses
}  // namespace

void Building::Awake() {
  CollectRenderers();
  // Read once and kept, since the sibling index can shift when other buildings are removed; the
  // save uses this number. Without a parent it is 0.
  index = transform()->parent() ? transform()->GetSiblingIndex() : 0;
}

void Building::Start() {
  SetBuildingLevel(level);
  CollectRenderers();
}

void Building::OnDestroy() { Tweens::Kill(gameObject()); }

// Also refills the hit points, so calling it on a damaged building restores it to full.
void Building::SetBuildingLevel(int newLevel) {
  level = newLevel;
  ConfigManager::GetBuildingData(level, breakCount, rewardCount);
  hp = static_cast<float>(breakCount);
  mhp = static_cast<float>(breakCount);
}

void Building::Update() {
  const float dt = Time::deltaTime;
  if (isShakeDown) {
    const float r1 = MyRandom::Range(-1.0f, 1.0f);
    const float r2 = MyRandom::Range(-1.0f, 1.0f);
    // A new random direction each frame: at 60 frames per second the step is at most 6 / 60 = 0.1
    // m per axis. Only x and z drift, which leaves the sinking to the tweens.
    transform()->set_position(transform()->position() + Vector3(r1 * kDriftSpeed, 0.0f, r2 * kDriftSpeed) * dt);
  }
  if (isAlpha) {
    // SetFade puts the timer back to zero, so a caller repeating it every frame holds the fade;
    // once the calls stop, it lapses after 0.25 s.
    restTimer += dt;
    if (QorUtils::AccumulatedTime::Reached(restTimer, kFadeHoldSeconds)) ResetFade();
  }
}

// ---------------------------------------------------------------- see-through

void Building::CollectRenderers() {
  _meshRenderers.clear();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    _meshRenderers.push_back(r);
    // try_emplace keeps the first material seen. SetMaterial collects again while the see-through
    // material may already be on, and overwriting here would store that one as the renderer's own.
    _originShadredMaterialCache.try_emplace(r->GetInstanceID(), r->sharedMaterial);
  }
}

void Building::SetMaterial(const std::shared_ptr<Material>& material) {
  // A model built after the last collection would otherwise lose its own material for good.
  CollectRenderers();
  for (const Ref<MeshRenderer>& ref : _meshRenderers)
    if (MeshRenderer* r = ref.get()) r->sharedMaterial = material;
}

void Building::ResetMaterial() {
  _meshRenderers.clear();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    _meshRenderers.push_back(r);
    // A renderer that was never collected has no entry and keeps the material it has.
    auto it = _originShadredMaterialCache.find(r->GetInstanceID());
    if (it != _originShadredMaterialCache.end()) r->sharedMaterial = it->second;
  }
}

void Building::SetFade(const std::shared_ptr<Material>& material) {
  // A null material changes nothing: a fade already showing goes on, and its timer is not renewed.
  if (!material) return;
  SetMaterial(material);
  isAlpha = true;
  restTimer = 0.0f;
}

void Building::ResetFade() {
  isAlpha = false;
  ResetMaterial();
  restTimer = 0.0f;
}

// ---------------------------------------------------------------- geometry

BoxCollider* Building::box() const { return GetComponent<BoxCollider>(); }

Vector3 Building::GetClosetByPoint(const Vector3& position) const {
  return DamageableBoxes::ClosestPoint(*gameObject(), position);
}

Vector3 Building::GetClosetHPBarPoint() {
  PlayerAgent* leader = possessLeader.get();
  if (!leader) return transform()->position();
  return GetClosetByPoint(leader->transform()->position() + leader->transform()->up() * 5.0f);
}

// ---------------------------------------------------------------- damage

void Building::Damage(PlayerAgent* agent, float damage) {
  if (isShakeDown || !agent) return;
  // Set before DamageSelf, which reads it for the hit effect and, through the demolition, for
  // whose team brought the building down.
  possessLeader = agent;
  DamageSelf(agent->gameObject(), damage);
}

void Building::Damage(NpcAgent* agent, float damage) {
  if (isShakeDown || !agent) return;
  possessLeader = agent->leader.get();
  DamageSelf(agent->gameObject(), damage);
}

bool Building::IsPlayerTeam(const GameObject* from) {
  if (!from) return false;
  // The first component that is an agent decides; team 0 is the player's.
  for (const auto& c : from->components())
    if (const auto* a = dynamic_cast<const IAgent*>(c.get())) return a->teamId() == 0;
  return false;
}

void Building::DamageSelf(GameObject* from, float damage) {
  // Blows landing in the same step as the killing one must not start a second collapse.
  if (isShakeDown) return;
  hp -= damage;
  if (hp <= 0.0f) {
    // The hit shake is skipped while a tween still runs on this object, so quick blows do not pile
    // up shakes. Such blows still cost hit points, but the hit effect is skipped with the shake.
    ShakeDown();
  } else if (!Tweens::IsTweening(gameObject())) {
    const float worn = DamageFeedback::Worn(hp, mhp);
    DOShakePosition(transform(), DamageFeedback::kShakeSeconds, DamageFeedback::ShakeStrength(worn), 10, 90.0f, true)
        .SetTarget(gameObject());
    if (ConfigManager::UseBuildingEffect && from) {
      const Vector3 origin = from->transform()->position();
      DamageFeedback::PlayHit(GetClosetByPoint(origin + from->transform()->up() * 2.0f), GetClosetHPBarPoint() - origin,
                              worn);
    }
  }
  if (IsPlayerTeam(from)) {
    // A level-0 building has no hit points at all: its bar reads empty rather than dividing by zero.
    const float ratio = mhp > 0.0f ? hp / mhp : 0.0f;
    // Sent for the killing blow too, and hp is not clamped: 3 hit points less 5 damage out of 100
    // gives a ratio of -0.02.
    GlobalEvent::Dispatcher(GlobalEvents::OnUpdateBuildingHPBar, static_cast<IDamageable*>(this), ratio);
  }
}

// ---------------------------------------------------------------- demolition

void Building::ShakeDown() {
  if (isShakeDown) return;
  isShakeDown = true;
  Transform* t = transform();
  MatchSounds::PlaySeen(MatchSounds::BuildingFall, t->position(), 1.0f);
  BoxCollider* b = box();
  const Vector3 size = b ? b->size() : Vector3::zero;
  EffectManager* effects = EffectManager::Instance();
  if (ConfigManager::UseBuildingEffect && effects) {
    if (ParticleSystem* debris = effects->GetParticles(kDebrisEffect)) {
      // One size multiplier scales all three axes of a particle alike.
      debris->startSizeMultiplier = static_cast<float>(level) * 0.2f + 2.0f;
      debris->shapeScale = Vector3(size.x, size.y, 0.5f);
      debris->transform()->set_position(t->position());
      debris->Play();
    }
  }
  Tweens::Kill(gameObject(), true);  // a hit shake still running would fight the punch; end it at rest
  const float height = size.y;
  // The callbacks hold a Ref instead of a bare pointer, so they do nothing if the building is gone
  // when their time comes.
  Ref<Building> self(this);
  Sequence s = Tweens::NewSequence();
  s.Insert(0.0f, DOPunchPosition(t, Vector3(1.0f, -2.0f, 1.0f), kPunchSeconds, -20, 1.0f));
  s.InsertCallback(kPunchSeconds, [self] {
    if (Building* me = self.get()) me->ReleasePeople();
  });
  // For a box 10 high, local y reaches -10 at 2.35 s and -15 at 3.35 s. Without a box the height
  // is 0, and only the deeper sink moves it, to -5.
  s.Insert(kPunchSeconds, DOLocalMoveY(t, -height, kSinkSeconds));
  s.Insert(kPunchSeconds + kSinkSeconds, DOLocalMoveY(t, -5.0f - height, kDeepSinkSeconds));
  s.InsertCallback(kReleaseBuildingAt, [self] {
    if (Building* me = self.get()) me->ReleaseBuilding();
  });
  // With this target, OnDestroy's Kill also ends the sequence.
  s.SetTarget(gameObject());
}

void Building::ReleasePeople() {
  if (auto* obstacle = GetComponent<NavMeshObstacle>()) obstacle->set_enabled(false);
  PlayerAgent* leader = possessLeader.get();
  if (leader && leader->teamId() == 0) GlobalEvent::Dispatcher(GlobalEvents::OnDemolishBuilding);
  // Off colliders reopen the footprint in the navigation mesh and stop every query finding it.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->set_enabled(false);
  // The routine runs on this building, so it must finish before the removal: it starts at 0.35 s
  // and takes 1.8 s at most, while the object is destroyed at about 3.65 s.
  StartRoutine(_ReleasePeople());
}

Routine Building::_ReleasePeople() {
  BoxCollider* b = box();
  const Vector3 size = b ? b->size() : Vector3::zero;
  // Our boxes are planar: x and z are the footprint, y the height, so the depth is size z.
  const float hx = size.x * 0.5f;
  const float hz = size.z * 0.5f;
  const int count = rewardCount;
  for (int i = 0; i < count; ++i) {
    // Read anew for each person, because the building keeps drifting between releases; y is set to
    // 0 since it is also sinking.
    const Vector3 centre = transform()->position();
    const float u1 = MyRandom::Range(-1.0f, 1.0f);
    const float u2 = MyRandom::Range(-1.0f, 1.0f);
    // People appear in the inner 60 percent of the footprint: a width of 10 gives hx = 5 and
    // offsets up to 3 either way.
    const Vector3 at = Vector3(centre.x, 0.0f, centre.z) + Vector3(u1 * hx * 0.6f, 0.0f, u2 * hz * 0.6f);
    if (AgentManager* registry = AgentManager::Instance()) {
      if (NpcAgent* npc = registry->CreateNpc()) {
        npc->transform()->set_position(at);
        if (!CheckSafeInArea(at, 0.0f)) npc->createInDanagerAreaFlag = true;
      }
    }
    // With 5 people the gap is 0.36 s, so the first comes at once and the last after 1.44 s. A
    // count of 0 never enters the loop, so there is no division by zero.
    co_await WaitForSeconds{kReleaseSpan / static_cast<float>(count)};
  }
}

void Building::ReleaseBuilding() {
  GameSave::UnlockBuilding(index);
  GameSave::SaveData& save = GameSave::Data();
  // The flag lives in the save data, so the report goes out for the first building of a save and
  // not for later ones.
  if (!save.firstUnlockBuilding) {
    save.firstUnlockBuilding = true;
    QorNative::Analytics::AnalyticsWrapper::Instance()->Report("occupy");
  }
  Object::Destroy(gameObject(), kDestroyDelay);
}
