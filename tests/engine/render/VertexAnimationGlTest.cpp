/*
 * Renders a vertex-animated mesh of two boxes into a texture and reads one pixel from each to see
 * which of them took the instance colour. The mesh is put together first, then baked as a single
 * frame, and the material is made from that bake, so mesh, animation and material describe the
 * same vertices.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/VatRenderer.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

using engine::testing::PixelAt;
using engine::testing::Rgb;

// Two boxes in one vertex-animated mesh: the left one an own colour (alpha 0), the right one team
// cloth (alpha 1). A blue instance colour must tint only the right one.
TEST(VertexAnimationGlTest, InstanceColourTintsOnlyTheTeamMaskedFaces) {
  TAGALONG_REQUIRE_GL(gl, 64, 64);
  Engine e;
  Renderer* renderer = Renderer::Install(e);
  ASSERT_NE(renderer, nullptr);
  auto* cam = engine::testing::CameraBeforeOrigin();
  cam->backgroundColor = Color::black;
  RenderTexture target(64, 32);
  cam->targetTexture = &target;
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->set_eulerAngles(Vector3(10, 10, 0));

  auto mesh = std::make_shared<Mesh>();
  MeshBuilder::Append(*mesh, *MeshBuilder::Box(Vector3(1.4f, 1.4f, 1.4f), Color(1.0f, 0.1f, 0.1f, 0.0f)),
                      Matrix4x4::Translate(Vector3(-1.2f, 0, 0)));
  MeshBuilder::Append(*mesh, *MeshBuilder::Box(Vector3(1.4f, 1.4f, 1.4f), Color(1, 1, 1, 1)),
                      Matrix4x4::Translate(Vector3(1.2f, 0, 0)));
  mesh->Apply();
  // The braces make a list with one frame in it. Baking has to wait until both boxes are appended,
  // because the frame needs a position for every vertex of the mesh.
  auto baked = VertexAnimation::Bake({mesh->vertices});
  ASSERT_NE(baked, nullptr);
  auto* r = GameObject::Create("Figure")->AddComponent<VatRenderer>();
  r->mesh = mesh;
  r->animation = baked;
  r->sharedMaterial = VertexAnimation::CreateMaterial(*baked, 30.0f, Color(0.1f, 0.2f, 1.0f));
  e.Tick(0.02f);

  const auto px = target.ReadPixels();
  // Both points lie on the middle row, six columns either side of the centre line at 32. The black
  // background would fail the brightness checks, so a point that misses its box cannot pass.
  const Rgb own = PixelAt(px, 64, 26, 16), team = PixelAt(px, 64, 38, 16);
  EXPECT_GT(own.r, 3 * own.b) << "the own-coloured box stays red: " << own.r << "," << own.g << "," << own.b;
  EXPECT_GT(own.r, 100);
  // This box is white, so its blue has to come from the instance colour, which holds ten times as
  // much blue as red. The factor of 3 leaves room for lighting.
  EXPECT_GT(team.b, 3 * team.r) << "the team box takes the blue: " << team.r << "," << team.g << "," << team.b;
  EXPECT_GT(team.b, 100);
}
