#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/core/IBuildingTarget.h"
#include "game/world/IDamageable.h"
#include "game/world/ISeeThrough.h"

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine
class NpcAgent;
class PlayerAgent;

/// A building of the match city. Crowds wear its hit points down; at zero it shakes, sinks into
/// the ground, lets its people out as pedestrians, is recorded as collected and is removed.
/// Its level is the first digit of its object name (set by BuildingsManager).
class Building : public engine::Behaviour, public IDamageable, public ISeeThrough, public IBuildingTarget {
 public:
  // Each renderer's own shared material, by renderer instance id.
  std::map<int, std::shared_ptr<engine::Material>> _originShadredMaterialCache;
  std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
  bool isAlpha = false;      // showing the see-through material
  bool isShakeDown = false;  // demolition started; damage is ignored from now on
  float restTimer = 0.0f;    // seconds since the see-through material was last asked for
  int level = 1;
  int breakCount = 100;  // hit points of the level
  int rewardCount = 5;   // people let out on demolition
  float hp = 100.0f;
  float mhp = 100.0f;
  int index = 0;  // child index under BuildingsManager: its number in the save and in collect mode
  engine::Ref<PlayerAgent> possessLeader;  // leader of the team that hit it last

  /// Seconds after which an unrenewed see-through request lapses.
  static constexpr float kFadeHoldSeconds = 0.25f;
  /// Demolition timeline, seconds from the killing blow.
  static constexpr float kPunchSeconds = 0.35f;
  static constexpr float kSinkSeconds = 2.0f;
  static constexpr float kDeepSinkSeconds = 1.0f;
  static constexpr float kReleaseBuildingAt = kPunchSeconds + kSinkSeconds + kDeepSinkSeconds;  // 3.35
  static constexpr float kDestroyDelay = 0.3f;
  /// All people are out within this many seconds of the colliders going off.
  static constexpr float kReleaseSpan = 1.8f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Stores the level and takes its hit points and people from the tuning table.
  void SetBuildingLevel(int newLevel);

  // IDamageable
  engine::Vector3 GetClosetHPBarPoint() override;
  void Damage(PlayerAgent* agent, float damage) override;
  void Damage(NpcAgent* agent, float damage) override;
  bool IsMovable() const override { return false; }
  engine::Transform* GetTransform() override { return transform(); }
  int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

  // IBuildingTarget
  float GetHP() const override { return hp; }

  // ISeeThrough: the camera calls it every frame the building hides the leader.
  void SetFade(const std::shared_ptr<engine::Material>& material) override;
  void ResetFade();
  /// Every renderer below the building draws with `material`.
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  /// Renderers below the building get their own materials back.
  void ResetMaterial();

  /// Hit points off; `from` is the attacker's object. Starts the demolition at zero.
  void DamageSelf(engine::GameObject* from, float damage);
  /// The demolition sequence (shake, debris, sink, release, removal); runs once.
  void ShakeDown();
  /// Colliders and obstacle off, the player's demolition announced, people start coming out.
  void ReleasePeople();
  engine::Routine _ReleasePeople();
  /// Recorded as collected (and the first ever reported), then removed.
  void ReleaseBuilding();

  /// Closest point of the building's boxes to `position`.
  engine::Vector3 GetClosetByPoint(const engine::Vector3& position) const;
  /// The box that gives the building its size (x, height, z), or null.
  engine::BoxCollider* box() const;

  template <class V>
  void Visit(V& v) {
    v("level", level);
  }

 private:
  // Renderers below the building; any not seen before get their current material remembered,
  // so models added after the building woke (the city is dressed in the same start) restore too.
  void CollectRenderers();
  static bool IsPlayerTeam(const engine::GameObject* from);
};
