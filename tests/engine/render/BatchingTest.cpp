#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    RegisterRenderComponents();
    cam = GameObject::Create("Cam")->AddComponent<Camera>();
  }
  MeshRenderer* Make(const Vector3& at, std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh = nullptr) {
    auto* go = GameObject::Create("R");
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh ? mesh : box;
    r->sharedMaterial = std::move(m);
    return r;
  }
  const DrawList& Build() {
    list.Clear();
    list.AddRenderers(MeshRenderer::all(), cam->frustum(), cam->cullingMask, cam->transform()->position());
    list.Finish();
    return list;
  }
  static Color ColorOf(const InstanceData& d) { return Color(d.color[0], d.color[1], d.color[2], d.color[3]); }

  Engine engine;
  Camera* cam = nullptr;
  DrawList list;
  std::shared_ptr<Mesh> box = MeshBuilder::Box(Vector3::one);
};

}  // namespace

TEST_F(BatchingTest, PropertyBlockChangesOneInstanceOnly) {
  auto lit = Material::CreateLit(Color(0.2f, 0.4f, 0.6f));
  auto* a = Make(Vector3(-1, 0, 10), lit);
  auto* b = Make(Vector3(1, 0, 10), lit);
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::red);
  block.SetFloat("_OffsetSeconds", 0.75f);
  b->SetPropertyBlock(block);

  const DrawList& l = Build();
  ASSERT_EQ(l.batches().size(), 1u) << "a property block must not break the batch";
  ASSERT_EQ(l.batches()[0].instanceCount, 2u);
  const InstanceData* first = &l.instances()[0];
  const InstanceData* second = &l.instances()[1];
  if (first->model[12] > second->model[12]) std::swap(first, second);  // order within a batch is free
  EXPECT_EQ(ColorOf(*first), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(ColorOf(*second), Color::red);
  EXPECT_FLOAT_EQ(first->anim[0], 0.0f);
  EXPECT_FLOAT_EQ(second->anim[0], 0.75f);
  EXPECT_EQ(lit->color(), Color(0.2f, 0.4f, 0.6f)) << "the shared material is untouched";

  b->SetPropertyBlock(MaterialPropertyBlock());
  const DrawList& cleared = Build();
  EXPECT_EQ(ColorOf(cleared.instances()[0]), ColorOf(cleared.instances()[1]));
  (void)a;
}

TEST_F(BatchingTest, OwnMaterialCopySplitsTheBatchAndLeavesTheSharedOne) {
  auto lit = Material::CreateLit(Color::white);
  Make(Vector3(-1, 0, 10), lit);
  auto* b = Make(Vector3(1, 0, 10), lit);
  b->material()->SetFloat("_GrayScaler", 1.0f);
  EXPECT_FALSE(lit->Has("_GrayScaler"));
  const DrawList& l = Build();
  ASSERT_EQ(l.batches().size(), 2u);
  float grays[2] = {l.instances()[0].extra[1], l.instances()[1].extra[1]};
  std::sort(grays, grays + 2);
  EXPECT_FLOAT_EQ(grays[0], 0.0f);
  EXPECT_FLOAT_EQ(grays[1], 1.0f);
}

TEST_F(BatchingTest, OpaqueGroupedThenBlendedBackToFront) {
  auto opaque = Material::CreateLit();
  auto fade = Material::CreateFade();
  auto sphere = MeshBuilder::Sphere(0.5f, 4, 6);
  // Interleave two meshes and the blend modes at various distances.
  Make(Vector3(0, 0, 30), fade);
  Make(Vector3(0, 0, 10), opaque);
  Make(Vector3(0, 0, 20), fade, sphere);
  Make(Vector3(0, 0, 15), opaque, sphere);
  Make(Vector3(0, 0, 12), opaque);
  Make(Vector3(0, 0, 40), fade);
  const DrawList& l = Build();
  ASSERT_EQ(l.batches().size(), 4u);  // 2 opaque keys; blended: 40 and 30 merge (same key), 20 apart
  EXPECT_FALSE(l.batches()[0].material->blended);
  EXPECT_FALSE(l.batches()[1].material->blended);
  EXPECT_NE(l.batches()[0].mesh, l.batches()[1].mesh);
  std::vector<float> blendedZ;
  for (const DrawBatch& b : l.batches())
    if (b.material->blended)
      for (uint32_t i = 0; i < b.instanceCount; ++i) blendedZ.push_back(l.instances()[b.firstInstance + i].model[14]);
  EXPECT_EQ(blendedZ, (std::vector<float>{40, 30, 20}));
}

TEST_F(BatchingTest, CullsByFrustumAndLayerAndSelectsShadowCasters) {
  auto lit = Material::CreateLit();
  auto* caster = Make(Vector3(0, 0, 10), lit);
  caster->shadowCastingMode = ShadowCastingMode::On;
  Make(Vector3(0, 0, 12), lit);
  Make(Vector3(0, 0, -10), lit);  // behind
  auto* hidden = Make(Vector3(0, 0, 14), lit);
  hidden->gameObject()->layer = 3;
  cam->cullingMask = ~(1u << 3);
  EXPECT_EQ(Build().instances().size(), 2u);
  list.Clear();
  list.AddRenderers(MeshRenderer::all(), cam->frustum(), ~0u, Vector3::zero, true);
  list.Finish();
  ASSERT_EQ(list.instances().size(), 1u);
  EXPECT_FLOAT_EQ(list.instances()[0].model[14], 10.0f);
}
