/*
 * Checks that the minimap's city picture lines up with the minimap's own conversion from world to
 * map positions. The first test only compares camera mathematics; the other two draw a small city
 * in a GL context and read pixels back. In both drawing tests the scene is complete before the
 * tick that draws the picture. The rule in the first two tests is that a world point appears at
 * minus its converted position, in a picture 1024 units wide.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/hud/UIMiniMapCityPicture.h"
#include "game/world/BuildingsManager.h"
#include "game/world/WeedRingManager.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

// Away from the origin, and by different amounts in x and z, so code that forgets the map root or
// swaps the axes misses its spot.
const Vector3 kRingRoot(40.0f, 0.0f, -20.0f);

WeedRingManager* MakeRing() {
  auto* go = GameObject::Create("WeedRing");
  go->transform()->set_position(kRingRoot);
  auto* ring = go->AddComponent<WeedRingManager>();
  ring->ringRoot = go->transform();
  ring->mapSize = Vector3(400.0f, 0.0f, 400.0f);
  return ring;
}

MeshRenderer* Box(const char* name, const Vector3& at, const Vector3& size, const Color& color) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(size);
  r->sharedMaterial = Material::CreateLit(color);
  return r;
}

// Compares the channels with one another because lighting changes the brightness: (0.5, 0.1, 0.1)
// passes, while the green ground fails on the ratio.
bool Reddish(const Color& c) { return c.r > 0.4f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }

TEST(UIMiniMapCityPictureTest, CameraSeesTheMapTurnedAsTheMinimapShowsIt) {
  Screen::SetSize(540, 960);
  Engine e;
  WeedRingManager* ring = MakeRing();
  auto* camera = GameObject::Create("Eye")->AddComponent<Camera>();
  RenderTexture square(256, 256);  // only its size: nothing is drawn
  camera->targetTexture = &square;
  UIMiniMapCityPicture::FrameMap(*camera, *ring, 300.0f);
  // Where the camera sees a world point against where the picture puts it: at local minus its
  // converted position, in a picture of 1024 units centred on the map root.
  for (const Vector3& offset : {Vector3(0, 0, 0), Vector3(100, 0, -60), Vector3(-190, 0, 150)}) {
    const Vector3 q = kRingRoot + offset;
    const Vector3 local = ring->ConvertPosToMiniMap(q) * -1.0f;
    const Vector3 seen = camera->WorldToViewportPoint(q);
    // Viewport coordinates run from 0 to 1 across the picture, so local 0 gives 0.5, the middle,
    // and local 256 gives 0.75.
    EXPECT_NEAR(seen.x, local.x / 1024.0f + 0.5f, 1e-4f) << offset;
    EXPECT_NEAR(seen.y, local.y / 1024.0f + 0.5f, 1e-4f) << offset;
    EXPECT_GT(seen.z, 0.0f);
  }
  // The render texture is destroyed before the engine that holds the camera, so the camera lets go
  // of it first.
  camera->targetTexture = nullptr;
}

TEST(UIMiniMapCityPictureTest, WorldPointLandsOnTheSpotTheMinimapConvertsItTo) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Layers::Reload();
  Engine e;
  ASSERT_NE(Renderer::Install(e), nullptr);
  WeedRingManager* ring = MakeRing();
  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles(Vector3(50, 30, 0));
  sun->AddComponent<Light>();
  Box("Ground", kRingRoot + Vector3(0, -1, 0), Vector3(400, 1, 400), Color(0.2f, 0.6f, 0.3f));
  const Vector3 q = kRingRoot + Vector3(100, 0, -60);  // south-east of the centre
  Box("Marker", q, Vector3(16, 4, 16), Color(1.0f, 0.0f, 0.0f));
  // A person standing on the marker must not show in the picture.
  const int npcLayer = LayerMask::NameToLayer("Npc");
  ASSERT_GE(npcLayer, 0);
  // Taller than the marker and centred on the very spot sampled below, the person would turn that
  // pixel blue if its layer were drawn.
  Box("Person", q, Vector3(6, 12, 6), Color(0.0f, 0.0f, 1.0f))->gameObject()->layer = npcLayer;

  auto* go = CreateUiObject("CityPicture", nullptr);
  go->AddComponent<Image>();
  auto* picture = go->AddComponent<UIMiniMapCityPicture>();
  picture->texturePixels = 256;
  e.Tick(0.02f);
  ASSERT_TRUE(picture->isDrawn());
  EXPECT_EQ(go->GetComponent<RectTransform>()->sizeDelta, Vector2(1024, 1024));
  EXPECT_EQ(go->GetComponent<Image>()->sprite->texture, picture->texture());

  const Texture2D& tex = *picture->texture();
  auto pixelOf = [&](const Vector3& local) {
    // Local 0 falls on pixel 128 of 256; one pixel covers 4 units.
    return tex.GetPixel(static_cast<int>((local.x / 1024.0f + 0.5f) * tex.width()),
                        static_cast<int>((local.y / 1024.0f + 0.5f) * tex.height()));
  };
  const Vector3 converted = ring->ConvertPosToMiniMap(q);
  EXPECT_TRUE(Reddish(pixelOf(converted * -1.0f))) << "the marker shows where the layout rule puts it";
  // The marker lies off both axes, so a picture with the sign dropped would show it here.
  EXPECT_FALSE(Reddish(pixelOf(converted))) << "not mirrored";
  EXPECT_FALSE(Reddish(pixelOf(Vector3::zero)));
}

}  // namespace

TEST(UIMiniMapCityPictureTest, CollapsedBuildingIsClearedFromThePicture) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Layers::Reload();
  Engine e;
  PhysicsWorld::Install(e);
  ASSERT_NE(Renderer::Install(e), nullptr);
  WeedRingManager* ring = MakeRing();
  Box("Ground", kRingRoot + Vector3(0, -1, 0), Vector3(400, 1, 400), Color(0.2f, 0.6f, 0.3f));
  const Vector3 standing = kRingRoot + Vector3(-80, 0, 40), falling = kRingRoot + Vector3(60, 0, 90);
  auto* buildings = GameObject::Create("Buildings");
  // The order matters: the standing house becomes child 0 and the falling one child 1, which is
  // the one picked later.
  for (const Vector3& at : {standing, falling})
    Box("1_House", at, Vector3(16, 8, 16), Color(1, 0, 0))->transform()->SetParent(buildings->transform());
  buildings->AddComponent<BuildingsManager>();

  auto* go = CreateUiObject("CityPicture", nullptr);
  go->AddComponent<Image>();
  auto* picture = go->AddComponent<UIMiniMapCityPicture>();
  picture->texturePixels = 256;
  e.Tick(0.02f);
  ASSERT_TRUE(picture->isDrawn());
  // Reads the texture anew at each call, so the same helper serves before and after the collapse.
  auto colourAt = [&](const Vector3& world) {
    float x, y;
    UIMiniMapCityPicture::PixelOf(*ring, world, picture->texture()->width(), picture->texture()->height(), x, y);
    return picture->texture()->GetPixel(static_cast<int>(x), static_cast<int>(y));
  };
  // Both must be red to begin with, or the later check for missing red would prove nothing.
  ASSERT_TRUE(Reddish(colourAt(standing)));
  ASSERT_TRUE(Reddish(colourAt(falling)));

  // Collapsing, a building's box goes off before it sinks away.
  buildings->transform()->GetChild(1)->gameObject()->GetComponent<BoxCollider>()->set_enabled(false);
  e.Tick(0.02f);
  EXPECT_EQ(picture->clearedBuildings(), 1);
  EXPECT_FALSE(Reddish(colourAt(falling))) << "the ground where it stood";
  // Not red could also be black; the green shows that ground colour was put there.
  EXPECT_GT(colourAt(falling).g, 0.3f);
  EXPECT_TRUE(Reddish(colourAt(standing)));
}
