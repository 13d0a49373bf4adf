#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/PlayerAgent.h"
#include "game/world/IDamageable.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::MatchWorld;

// Something to demolish that only adds up what it is dealt.
struct DamageTally : Behaviour, IDamageable {
  float dealt = 0.0f;
  Vector3 GetClosetHPBarPoint() override { return transform()->position(); }
  void Damage(PlayerAgent*, float damage) override { dealt += damage; }
  void Damage(NpcAgent*, float damage) override { dealt += damage; }
  bool IsMovable() const override { return false; }
  Transform* GetTransform() override { return transform(); }
  int GetInstanceID() const override { return Behaviour::GetInstanceID(); }
};
ENGINE_TEST_COMPONENT(DamageTally);

namespace {

// What a crowd deals to a building in the same seconds at an attack power level.
float DealtAtLevel(int level) {
  MatchWorld world(MatchWorld::Grid(3));
  GameSave::Data().levelStartBigger = 1;  // one follower: only members hit without aiming
  world.engine.Tick(0.02f);
  world.Run(1.5f);  // the follower has joined and is no longer invincible
  PlayerAgent* leader = world.registry->playerLeader.get();
  EXPECT_NE(leader, nullptr);
  if (!leader) return 0.0f;
  EXPECT_EQ(leader->amount, 2);
  GameObject* building = GameObject::Create("Building");
  building->layer = Layers::NameToLayer("Building");
  building->transform()->set_position(leader->transform()->position());
  auto* box = building->AddComponent<BoxCollider>();
  box->set_size({6, 6, 6});
  box->set_isTrigger(true);
  auto* tally = building->AddComponent<DamageTally>();
  GameSave::Data().levelBuildingDamage = level;
  world.level->GameReady = true;
  world.level->UserReady = true;
  world.Run(1.0f, 0.02f);
  return tally->dealt;
}

}  // namespace

TEST(AttackPower, TheUpgradeLevelMultipliesWhatACrowdDealsToBuildings) {
  const bool effects = ConfigManager::UseShootEffect;
  ConfigManager::UseShootEffect = false;  // the blows, not the throws, are under test
  const float base = DealtAtLevel(0);
  const float upgraded = DealtAtLevel(50);
  ConfigManager::UseShootEffect = effects;
  ASSERT_GT(base, 0.0f);
  EXPECT_NEAR(upgraded / base, 1.5f, 1e-3f);  // 1 + 0.01 per level
}
