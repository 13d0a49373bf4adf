/*
 * Checks the global lists of cameras, lights, renderers and particle systems as components come
 * and go. The first test lets an engine go out of scope and expects a second one to start with
 * nothing listed. The second disables, re-enables, deactivates and destroys objects out of
 * creation order and compares the lists in between. Renderers are mostly looked up as a set, since
 * their order may change, while cameras must also match in order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

using namespace engine;

TEST(RenderWorld, ListsLiveAndDieWithTheirEngine) {
  RegisterRenderComponents();
  {
    Engine first;
    GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject::Create("Box")->AddComponent<MeshRenderer>();
    GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Light::main(), nullptr);
    EXPECT_EQ(MeshRenderer::all().size(), 1u);
    EXPECT_EQ(ParticleSystem::all().size(), 1u);
  }
  EXPECT_TRUE(MeshRenderer::all().empty()) << "no engine, no renderers";
  Engine second;
  EXPECT_EQ(Camera::main(), nullptr) << "nothing of the first engine carries over";
  EXPECT_EQ(Light::main(), nullptr);
  EXPECT_TRUE(MeshRenderer::all().empty());
  EXPECT_TRUE(ParticleSystem::all().empty());
}

TEST(RenderWorld, EnableAndDisableInAnyOrderKeepEveryListRight) {
  RegisterRenderComponents();
  Engine e;
  std::vector<MeshRenderer*> renderers;
  std::vector<Camera*> cameras;
  for (int i = 0; i < 5; ++i) {
    renderers.push_back(GameObject::Create("Box")->AddComponent<MeshRenderer>());
    cameras.push_back(GameObject::Create("Cam")->AddComponent<Camera>());
  }
  // Out of the middle, then the one that moved into the gap, then the rest in a scramble.
  for (int i : {1, 4, 0}) {
    renderers[i]->set_enabled(false);
    cameras[i]->set_enabled(false);
  }
  auto has = [](const auto& list, auto* item) { return std::find(list.begin(), list.end(), item) != list.end(); };
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
  for (int i : {2, 3}) EXPECT_TRUE(has(MeshRenderer::all(), renderers[i]));
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cameras[2], cameras[3]})) << "cameras keep their order";
  renderers[4]->set_enabled(true);
  // A camera switched on again joins at the back, so 2, 3 becomes 2, 3, 0 and the main camera is
  // still number 2.
  cameras[0]->set_enabled(true);
  // Boxes and cameras sit on separate objects, so switching off box 2 leaves camera 2 listed. Box
  // 4 came back and box 2 went, hence still two renderers.
  renderers[2]->gameObject()->SetActive(false);
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
  for (int i : {3, 4}) EXPECT_TRUE(has(MeshRenderer::all(), renderers[i]));
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cameras[2], cameras[3], cameras[0]}));
  EXPECT_EQ(Camera::main(), cameras[2]) << "the first enabled one, with none tagged";
  Object::DestroyImmediate(renderers[3]->gameObject());
  EXPECT_EQ(MeshRenderer::all(), (std::vector<MeshRenderer*>{renderers[4]}));
}
