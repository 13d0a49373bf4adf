/*
 * Loads only the ring object from the match scene, steps the ring manager through its timeline by
 * hand and checks what the safe area and damage area renderers would draw. The explicit UpdateRing
 * calls come before any engine tick, so the placement checks see both visuals before their fade
 * has advanced; the later ticks run the fade. The mode flag and the random seed are global state,
 * so they are set before the scene loads.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameManager.h"
#include "game/utils/MyRandom.h"
#include "game/world/WeedRingManager.h"
#include "game/world/ring/DamageAreaWall.h"
#include "game/world/ring/SafeAreaRing.h"

using namespace engine;

namespace {

// The match scene's ring root as the city generator wrote it, loaded on its own.
Json RingFromMatchScene() {
  std::ifstream f(TAGALONG_SOURCE_DIR "/assets/scenes/GameMini.json");
  const Json scene = Json::parse(f);
  // A root without a name falls back to an empty one and is passed over instead of throwing.
  for (const Json& root : scene.at("objects"))
    if (root.value("name", "") == "WeedRing") return {{"objects", Json::array({root})}};
  return {{"objects", Json::array()}};
}

// The ring visuals are sized by the manager's node scale (diameter, diameter, height) and must
// stand on the ground whatever that scale, drawn blended and fading in when shown.
TEST(WeedRingVisuals, MatchSceneRingStandsOnTheGroundAndFadesIn) {
  Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
  Log::ResetForTests();
  GameManager::WEED_OUT_MODE = true;
  QorUtils::MyRandom::SetSeed(3);
  Engine engine;
  SceneLoader::LoadScene(RingFromMatchScene(), "GameMini.json", engine.activeSceneHandle());
  WeedRingManager* ring = WeedRingManager::Instance();
  ASSERT_NE(ring, nullptr) << "the match scene carries the ring manager";
  ASSERT_NE(ring->safeAreaNode->gameObject()->GetComponent<SafeAreaRing>(), nullptr);
  ASSERT_NE(ring->damageAreaNode->gameObject()->GetComponent<DamageAreaWall>(), nullptr);

  // 1/64 is exact in a float, so the sum gathers no rounding error and the last of the 1121 calls
  // gets exactly 17.5.
  for (float t = 0.0f; t <= 17.5f; t += 1.0f / 64.0f) ring->UpdateRing(t);
  for (Transform* node : {ring->safeAreaNode.get(), ring->damageAreaNode.get()}) {
    SCOPED_TRACE(node->gameObject()->name());
    auto* r = node->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->drawMaterial(), nullptr);
    EXPECT_TRUE(r->drawMaterial()->blended);
    EXPECT_EQ(r->drawMaterial()->name, "Fade");
    EXPECT_EQ(r->drawMaterial()->shader->name(), "ring");
    // The -1 default tells a property that was never set from one set to 0.
    EXPECT_FLOAT_EQ(r->propertyBlock().GetFloat("_AlphaScale", -1.0f), 0.0f) << "shown invisible, then fading in";

    // Scale y is the second ground diameter, so the world z extent is compared with it.
    const Vector3 scale = node->localScale();
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.size().x, scale.x, 0.01f * scale.x) << "diameter across the ground";
    EXPECT_NEAR(b.size().z, scale.y, 0.01f * scale.y);
    EXPECT_LE(b.min().y, 0.01f) << "standing on the ground, not below it";
    EXPECT_GE(b.min().y, -0.01f);
    EXPECT_NEAR(b.center.x, node->position().x, 0.01f * scale.x);
    EXPECT_NEAR(b.center.z, node->position().z, 0.01f * scale.x);
  }
  const Bounds wall = ring->damageAreaNode->gameObject()->GetComponent<MeshRenderer>()->bounds();
  EXPECT_NEAR(wall.max().y, ring->ringHeight, 0.01f) << "the wall is as tall as the ring";

  float last = 0.0f;
  // 90 frames at 1/60 s give the fade 1.5 s to finish. Equal neighbours pass, so alpha may rest at
  // 1 once it gets there.
  for (int f = 0; f < 90; ++f) {
    engine.Tick(1.0f / 60.0f);
    const float a =
        ring->damageAreaNode->gameObject()->GetComponent<MeshRenderer>()->propertyBlock().GetFloat("_AlphaScale");
    EXPECT_GE(a, last);
    last = a;
  }
  EXPECT_FLOAT_EQ(last, 1.0f);
  GameManager::WEED_OUT_MODE = false;
  QorUtils::MyRandom::ResetSeed();
}

}  // namespace
