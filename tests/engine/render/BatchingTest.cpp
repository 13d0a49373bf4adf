/*
 * Checks how a draw list turns mesh renderers into instanced batches, and which mesh and material
 * each renderer contributes. The fixture supplies a camera, a helper that places renderers and one
 * that rebuilds the list from the renderers currently registered. The tests then look at the
 * batches and the raw instance data for grouping, order, culling and the choice of detail level.
 * FarDetailRule is also tested alone, with sizes in pixels worked out by hand.
 */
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
    // The height of 960 is the pixel height that the detail tests below pass to their rules.
    Screen::SetSize(540, 960);
    RegisterRenderComponents();
    cam = GameObject::Create("Cam")->AddComponent<Camera>();
  }
  // Places a renderer that uses the fixture's box unless a mesh is given. It shares the box and
  // the material with other renderers, and that sharing is what allows them to fall into one
  // batch.
  MeshRenderer* Make(const Vector3& at, std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh = nullptr) {
    auto* go = GameObject::Create("R");
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh ? mesh : box;
    r->sharedMaterial = std::move(m);
    return r;
  }
  // Rebuilds the one list held by the fixture and returns a reference to it. The next call
  // overwrites what an earlier reference shows, so results must be checked before building again.
  // With the default rules no renderer switches to a smaller version.
  const DrawList& Build(const FarDetailRule& far = {}, const FarDetailRule& tiny = {}) {
    list.Clear();
    list.AddRenderers(MeshRenderer::all(), cam->frustum(), cam->cullingMask, cam->transform()->position(), false, far,
                      tiny);
    list.Finish();
    return list;
  }
  static Color ColorOf(const InstanceData& d) { return Color(d.color[0], d.color[1], d.color[2], d.color[3]); }

  // Members are destroyed in reverse order, so the engine declared first outlives the draw list
  // and the box mesh.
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
  // Elements 12 and 14 of the model matrix hold the x and z position, which is how the tests
  // recognise an instance. Here x is -1 for the plain renderer and 1 for the one with the block.
  const InstanceData* first = &l.instances()[0];
  const InstanceData* second = &l.instances()[1];
  // This swaps the two pointers, not the instance data.
  if (first->model[12] > second->model[12]) std::swap(first, second);  // order within a batch is free
  EXPECT_EQ(ColorOf(*first), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(ColorOf(*second), Color::red);
  EXPECT_FLOAT_EQ(first->anim[0], 0.0f);
  EXPECT_FLOAT_EQ(second->anim[0], 0.75f);
  EXPECT_EQ(lit->color(), Color(0.2f, 0.4f, 0.6f)) << "the shared material is untouched";

  // An empty block removes the overrides, so both instances show the material's colour again.
  b->SetPropertyBlock(MaterialPropertyBlock());
  const DrawList& cleared = Build();
  EXPECT_EQ(ColorOf(cleared.instances()[0]), ColorOf(cleared.instances()[1]));
  (void)a;
}

TEST_F(BatchingTest, OwnMaterialCopySplitsTheBatchAndLeavesTheSharedOne) {
  auto lit = Material::CreateLit(Color::white);
  Make(Vector3(-1, 0, 10), lit);
  auto* b = Make(Vector3(1, 0, 10), lit);
  // Asking for material() instead of sharedMaterial gives the renderer its own copy. The write
  // stays out of the shared material, but the two renderers can no longer share a batch, unlike
  // with a property block.
  b->material()->SetFloat("_GrayScaler", 1.0f);
  EXPECT_FALSE(lit->Has("_GrayScaler"));
  const DrawList& l = Build();
  ASSERT_EQ(l.batches().size(), 2u);
  float grays[2] = {l.instances()[0].extra[1], l.instances()[1].extra[1]};
  // The order of the two opaque batches is not part of the contract, so the values are sorted
  // before they are compared.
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
  // Walking the batches in draw order and through firstInstance checks two things at once: the
  // order of the batches and the order of the instances inside a merged one.
  for (const DrawBatch& b : l.batches())
    if (b.material->blended)
      for (uint32_t i = 0; i < b.instanceCount; ++i) blendedZ.push_back(l.instances()[b.firstInstance + i].model[14]);
  EXPECT_EQ(blendedZ, (std::vector<float>{40, 30, 20}));
}

TEST_F(BatchingTest, CullsByFrustumAndLayerAndSelectsShadowCasters) {
  auto lit = Material::CreateLit();
  auto* caster = Make(Vector3(0, 0, 10), lit);
  // The other renderers keep their default mode, which the shadow selection below leaves out.
  caster->shadowCastingMode = ShadowCastingMode::On;
  Make(Vector3(0, 0, 12), lit);
  Make(Vector3(0, 0, -10), lit);  // behind
  auto* hidden = Make(Vector3(0, 0, 14), lit);
  hidden->gameObject()->layer = 3;
  cam->cullingMask = ~(1u << 3);
  // Of the four boxes, those at 10 and 12 remain: one is behind the camera and one is on layer 3,
  // which the mask excludes.
  EXPECT_EQ(Build().instances().size(), 2u);
  list.Clear();
  // The mask now admits all layers, so the box on layer 3 is left out for not casting a shadow
  // rather than for its layer.
  list.AddRenderers(MeshRenderer::all(), cam->frustum(), ~0u, Vector3::zero, true);
  list.Finish();
  ASSERT_EQ(list.instances().size(), 1u);
  EXPECT_FLOAT_EQ(list.instances()[0].model[14], 10.0f);
}

TEST(FarDetailRule, SwitchesWhereAFigureFallsBelowThePixelSize) {
  // A 2 m figure in a 60° view 720 pixels high covers 1247 / d pixels at distance d.
  const FarDetailRule persp = FarDetailRule::ForCamera(false, 60.0f, 5.0f, 720.0f, 48.0f);
  // An orthographic view ignores distance. With a size of 20 it shows 40 m over 720 pixels, or 18
  // per metre, so 2 m gives 36 and counts as far, while 3 m gives 54 and does not.
  const FarDetailRule ortho = FarDetailRule::ForCamera(true, 60.0f, 20.0f, 720.0f, 48.0f);  // 36 px
  struct Case {
    // The two rules created inside the table are temporaries, and binding them to this reference
    // in a braced initialiser keeps them alive as long as the array.
    const FarDetailRule& rule;
    float size, distance;
    bool far;
  } cases[] = {
      {persp, 2.0f, 24.0f, false},
      {persp, 2.0f, 28.0f, true},
      {persp, 4.0f, 28.0f, false},
      {ortho, 2.0f, 1.0f, true},
      {ortho, 3.0f, 1.0f, false},
      {FarDetailRule{}, 0.01f, 1e6f, false},
      {FarDetailRule::ForCamera(false, 60.0f, 5.0f, 720.0f, 0.0f), 0.01f, 1e6f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule.IsFar(c.size, c.distance), c.far) << c.size << " m at " << c.distance;
}

TEST_F(BatchingTest, SmallFiguresOnScreenDrawTheirFarVersionUnlessTheirMaterialIsTheirOwn) {
  auto shared = Material::CreateLit();
  auto farMaterial = Material::CreateLit();
  auto farMesh = MeshBuilder::Box(Vector3::one * 0.9f);
  // The camera stands 10 m back, so the boxes at z 0 and 60 are about 10 and 70 m away and cover
  // roughly 83 and 12 pixels.
  cam->transform()->set_position(Vector3(0, 0, -10));
  MeshRenderer* nearOne = Make(Vector3(0, 0, 0), shared);
  MeshRenderer* farOne = Make(Vector3(0, 0, 60), shared);
  MeshRenderer* ownCopy = Make(Vector3(1, 0, 60), shared);
  Make(Vector3(-1, 0, 60), shared);  // has no far version
  for (MeshRenderer* r : {nearOne, farOne, ownCopy}) r->farMesh = farMesh, r->farMaterial = farMaterial;
  // This gives the renderer a material of its own. Drawing the shared far material instead would
  // lose the red, so it must stay with the full mesh.
  ownCopy->material()->SetColor("_Color", Color::red);

  auto meshesDrawn = [](const DrawList& l, const Mesh* mesh) {
    uint32_t n = 0;
    for (const DrawBatch& b : l.batches())
      if (b.mesh == mesh) n += b.instanceCount;
    // Instances are counted rather than batches, because renderers with the same mesh and material
    // merge.
    return n;
  };
  // A 1 m box in a 60° view 960 pixels high: 831 / d pixels, under 48 beyond 17 m.
  const FarDetailRule rule = FarDetailRule::ForCamera(false, cam->fieldOfView, 5.0f, 960.0f, 48.0f);
  const DrawList& l = Build(rule);
  EXPECT_EQ(meshesDrawn(l, farMesh.get()), 1u);
  // The three full boxes are the near one, the one with its own material and the one without a far
  // version.
  EXPECT_EQ(meshesDrawn(l, box.get()), 3u);
  for (const DrawBatch& b : l.batches()) {
    if (b.mesh == farMesh.get()) {
      EXPECT_EQ(b.material, farMaterial.get());
    }
  }
  EXPECT_EQ(meshesDrawn(Build(), farMesh.get()), 0u);  // no rule: everything in full
}

TEST_F(BatchingTest, TheSmallestFiguresDrawTheirTinyVersionAndOthersTheLevelTheyHave) {
  auto shared = Material::CreateLit();
  auto farMaterial = Material::CreateLit(), tinyMaterial = Material::CreateLit();
  auto farMesh = MeshBuilder::Box(Vector3::one * 0.9f), tinyMesh = MeshBuilder::Box(Vector3::one * 0.8f);
  cam->transform()->set_position(Vector3(0, 0, -10));
  // A 1 m box in a 60° view 960 pixels high: 831 / d pixels, under 48 beyond 17 m, under 24 beyond 35 m.
  const FarDetailRule far = FarDetailRule::ForCamera(false, cam->fieldOfView, 5.0f, 960.0f, 48.0f);
  const FarDetailRule tiny = FarDetailRule::ForCamera(false, cam->fieldOfView, 5.0f, 960.0f, 24.0f);
  // With the camera at z -10, the distances are 10, 30 and 60 m, or about 83, 28 and 14 pixels.
  // These fall into the full, far and tiny ranges. At 60 m a box without a tiny version uses its
  // far one, but at 30 m a box with just a tiny version stays in full, since 28 is not under 24.
  struct Case {
    float z;
    bool hasFar, hasTiny;
    const Mesh* drawn;
  } cases[] = {
      {0, true, true, box.get()},       {20, true, true, farMesh.get()},   {50, true, true, tinyMesh.get()},
      {50, true, false, farMesh.get()}, {50, false, true, tinyMesh.get()}, {20, false, true, box.get()},
      {50, false, false, box.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.z << " m, far " << c.hasFar << ", tiny " << c.hasTiny);
    MeshRenderer* r = Make(Vector3(0, 0, c.z), shared);
    if (c.hasFar) r->farMesh = farMesh, r->farMaterial = farMaterial;
    if (c.hasTiny) r->tinyMesh = tinyMesh, r->tinyMaterial = tinyMaterial;
    const DrawList& l = Build(far, tiny);
    ASSERT_EQ(l.batches().size(), 1u);
    EXPECT_EQ(l.batches()[0].mesh, c.drawn);
    const Material* expected = c.drawn == tinyMesh.get()  ? tinyMaterial.get()
                               : c.drawn == farMesh.get() ? farMaterial.get()
                                                          : shared.get();
    EXPECT_EQ(l.batches()[0].material, expected);
    // This rebuilds the list that l refers to, so it has to come after the checks on l. With the
    // tiny rule off, a box at 60 m falls back to its far mesh, or to the full one if it has none.
    EXPECT_EQ(Build(far).batches()[0].mesh, c.hasFar && c.drawn != box.get() ? farMesh.get() : box.get())
        << "without a tiny rule the far level stands";
    // The renderer is switched off so that the next case again finds a single batch.
    r->gameObject()->SetActive(false);
  }
}
