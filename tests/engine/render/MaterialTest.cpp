/*
 * Checks how materials pick their draw queue, how a renderer's own material stays apart from the
 * shared one, and what a missing texture gives. The tests need no GL context.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture2D.h"

using namespace engine;

TEST(MaterialTest, QueuesFollowTheBlendModeUnlessSet) {
  auto lit = Material::CreateLit();
  auto fade = Material::CreateFade();
  EXPECT_EQ(lit->renderQueue(), Material::kGeometryQueue);
  EXPECT_EQ(fade->renderQueue(), Material::kTransparentQueue);
  EXPECT_FLOAT_EQ(fade->GetFloat("_AlphaScale"), 1.0f);
  // An explicit queue wins over the one that follows from the blend mode.
  fade->set_renderQueue(3100);
  EXPECT_EQ(fade->renderQueue(), 3100);
  EXPECT_FLOAT_EQ(Material::CreateGrayscale(Color::red, 0.5f)->GetFloat("_GrayScaler"), 0.5f);
}

TEST(MaterialTest, RendererMaterialIsAnOwnCopyThatClonesKeepApart) {
  Engine e;
  RegisterRenderComponents();
  auto shared = Material::CreateLit(Color::green);
  auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>();
  r->sharedMaterial = shared;
  r->mesh = MeshBuilder::Box(Vector3::one);
  // Asking for `material()` gives this renderer its own copy, so the recolouring must not reach
  // `shared`, which other renderers may use.
  r->material()->set_color(Color::red);
  EXPECT_EQ(shared->color(), Color::green);
  EXPECT_EQ(r->drawMaterial()->color(), Color::red);
  EXPECT_EQ(r->material(), r->material()) << "made once";

  auto* clone = Instantiate(r->gameObject())->GetComponent<MeshRenderer>();
  ASSERT_NE(clone, nullptr);
  // The source already has its own copy when it is cloned, so a clone that kept the same pointer
  // would turn both blue here.
  clone->material()->set_color(Color::blue);
  EXPECT_EQ(r->drawMaterial()->color(), Color::red);
  EXPECT_EQ(clone->drawMaterial()->color(), Color::blue);
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
}

TEST(MaterialTest, MissingTextureLogsOnceAndDrawsWhite) {
  Log::ResetForTests();
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_EQ(Texture2D::Load("art/no_such_picture"), Texture2D::white());
  EXPECT_EQ(Texture2D::Load("art/no_such_picture"), Texture2D::white());
  // Two failed loads of one name add a single warning.
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  EXPECT_EQ(Texture2D::white()->GetPixel(0, 0), Color::white);
}
