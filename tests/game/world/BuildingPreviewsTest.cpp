/*
 * Checks the cache of building pictures in two settings: without a GL context, where lookups give
 * null and nothing is counted, and with one, where a picture is rendered, kept and shared with its
 * sprite. The cache is static, so each test clears it before counting.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/world/BuildingPreviews.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

TEST(BuildingPreviews, NothingIsDrawnOrKeptWithoutAGlContext) {
  // A context left current in the process would let the picture be drawn, and the null checks
  // would fail.
  if (HasGlContext()) GTEST_SKIP() << "a GL context is current in this process";
  BuildingPreviews::Clear();
  EXPECT_EQ(BuildingPreviews::Get("3_Office_5"), nullptr);
  EXPECT_EQ(BuildingPreviews::GetSprite("3_Office_5"), nullptr);
  EXPECT_EQ(BuildingPreviews::CachedCount(), 0);
}

TEST(BuildingPreviews, ABuildingIsDrawnOnceOnAClearBackgroundAndKept) {
  TAGALONG_REQUIRE_GL(gl, 320, 240);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Engine e;
  ASSERT_NE(Renderer::Install(e), nullptr);
  BuildingPreviews::Clear();
  auto tex = BuildingPreviews::Get("3_Office_5");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), BuildingPreviews::kSize);
  EXPECT_EQ(tex->height(), BuildingPreviews::kSize);
  const int n = BuildingPreviews::kSize;
  EXPECT_GT(tex->GetPixel(n / 2, n / 2).a, 0.9f) << "the building fills the middle";
  EXPECT_LT(tex->GetPixel(1, n - 2).a, 0.1f) << "the corner stays clear";
  EXPECT_EQ(BuildingPreviews::Get("3_Office_5"), tex);
  auto sprite = BuildingPreviews::GetSprite("3_Office_5");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, tex);
  EXPECT_EQ(sprite->name, "buildings/3_Office_5");
  EXPECT_NE(BuildingPreviews::Get("1_House_2"), tex);
  // The sprite reuses the office texture, so only the two building names count.
  EXPECT_EQ(BuildingPreviews::CachedCount(), 2);
  // The stage is gone: nothing of it is left in the scene.
  EXPECT_EQ(GameObject::Find("BuildingPreview"), nullptr);
  // Emptied while the engine created above is still alive.
  BuildingPreviews::Clear();
}

}  // namespace
