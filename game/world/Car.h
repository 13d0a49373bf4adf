#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/world/IDamageable.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class Material;
class Rigidbody;
}  // namespace engine
class PlayerAgent;

/// A car driving the roads from crossing to crossing; crowds break it open and it releases people.
/// Its first child is the car model.
///
/// The car's body is kinematic, and kinematic bodies never touch static triggers, so the car
/// senses crossings, walls and the sea itself: each physics step a circle of half its width finds
/// the trigger areas it overlaps, and every newly entered one goes to OnTriggerEnter. Solid
/// colliders are no triggers: they neither stop nor remove a car.
class Car : public engine::Behaviour, public IDamageable {
 public:
  int rewardCount = 20;  // people released when broken
  float hp = 100.0f;
  float mhp = 100.0f;
  float speed = 10.0f;       // metres per second
  bool isFadingOut = false;  // drove into the sea
  bool isBroken = false;
  engine::Ref<PlayerAgent> possessLeader;  // whose team hit it last
  engine::Ref<engine::Rigidbody> body;
  engine::Vector3 moveDir = engine::Vector3::zero;  // from the car to its target crossing
  std::shared_ptr<engine::Material> fadeMaterial;   // blended, with "_AlphaScale"; a shared one when unset
  int curSelectPoint = -1;                          // road point id the car drives to; -1 for none
  int modelColour = -1;  // car colour the model is built in when the template has none; -1 picks one

  void Awake() override;
  void Update() override;
  /// Runs the trigger sensor.
  void FixedUpdate() override;
  /// A wall removes the car; a crossing picks the next one.
  void OnTriggerEnter(engine::Collider* other) override;

  /// The model: the first child, which turns, shakes and sinks while the car object drives.
  engine::Transform* carModel() const;
  /// Heads for the nearest crossing. The direction is not consulted: the car starts in its
  /// template's orientation and turns toward the crossing as it drives.
  void Init(const engine::Vector3& dir);

  /// The scene's sea calls this when the car drives into it.
  void OnEnterSea();
  /// Every renderer of the car takes its own copy of the fade material, faded out over 2 s.
  void FadeOut();

  // IDamageable
  engine::Vector3 GetClosetHPBarPoint() override;
  void Damage(PlayerAgent* agent, float damage) override;
  void Damage(NpcAgent* agent, float damage) override;
  bool IsMovable() const override { return true; }
  engine::Transform* GetTransform() override { return transform(); }
  int GetInstanceID() const override;

  /// The point of the car's boxes nearest to `position`.
  engine::Vector3 GetClosetByPoint(const engine::Vector3& position) const;
  /// Takes `damage` from the attacker `from` (a leader or crowd member object).
  void DamageSelf(engine::GameObject* from, float damage);
  void BreakDown();
  void ReleasePeople();
  void ReleaseCar();

  /// The layers a car senses (the road's crossings, the walls, the ground); a layer missing from
  /// config/layers.json is left out with an error naming it.
  static uint32_t SensedLayers();

  template <class V>
  void Visit(V& v) {
    v("rewardCount", rewardCount);
    v("hp", hp);
    v("mhp", mhp);
    v("speed", speed);
    v("modelColour", modelColour);
  }

 private:
  engine::Routine _ReleasePeople();
  void Sense();
  void ChooseNextPoint(engine::Collider* crossing);
  engine::BoxCollider* boxCollider() const;
  void DressModel();

  std::vector<engine::Ref<engine::Collider>> _touching;  // trigger areas the sensor overlaps
};
