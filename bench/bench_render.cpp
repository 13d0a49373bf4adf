// Rendering cost of a full match view: 2000 vertex-animated characters in two clips, 60 buildings
// and 20 particle systems, drawn at 1080x1920 into an offscreen render texture. Reports the CPU
// time spent culling, batching and submitting (the renderer's own counter), the draw calls, and
// the whole frame time including the GPU (Mesa's software rasteriser under Xvfb: reference only).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/VatRenderer.h"
#include "engine/render/Visibility.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;

namespace {

constexpr int kCharacters = 2000, kBuildings = 60, kParticleSystems = 20;

// A six-box figure; `phase` swings the limbs (walk) or bobs the body (idle).
std::vector<Vector3> Pose(float phase, bool walk, Mesh* colouredOut = nullptr) {
  Mesh m;
  const float swing = walk ? std::sin(phase) * 35.0f : 0.0f, bob = walk ? 0.0f : std::sin(phase) * 0.04f;
  const Color team(0.4f, 0.6f, 0.95f), skin(1.0f, 0.85f, 0.72f);
  auto part = [&](const Vector3& size, const Color& c, const Vector3& pivot, float angle, const Vector3& hang) {
    MeshBuilder::Append(m, *MeshBuilder::Box(size, c),
                        Matrix4x4::TRS(pivot + Vector3(0, bob, 0), Quaternion::Euler(angle, 0, 0), Vector3::one) *
                            Matrix4x4::Translate(hang));
  };
  part({0.5f, 0.6f, 0.3f}, team, {0, 1.05f, 0}, 0, {0, 0, 0});
  part({0.36f, 0.36f, 0.36f}, skin, {0, 1.55f, 0}, 0, {0, 0, 0});
  part({0.18f, 0.7f, 0.2f}, team, {-0.14f, 0.75f, 0}, swing, {0, -0.35f, 0});
  part({0.18f, 0.7f, 0.2f}, team, {0.14f, 0.75f, 0}, -swing, {0, -0.35f, 0});
  part({0.14f, 0.55f, 0.14f}, skin, {-0.34f, 1.32f, 0}, -swing, {0, -0.27f, 0});
  part({0.14f, 0.55f, 0.14f}, skin, {0.34f, 1.32f, 0}, swing, {0, -0.27f, 0});
  m.Apply();
  if (colouredOut) *colouredOut = m;
  return m.vertices;
}

struct City {
  Engine engine;
  Renderer* renderer = nullptr;
  RenderTexture target{1080, 1920};

  City() {
    renderer = Renderer::Install(engine);
    renderer->SetQuality(RenderQuality::For(QualityLevel::High));  // the full look, as measured before
    Random::InitState(5);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->set_position(Vector3(0, 45, -40));
    camGo->transform()->set_eulerAngles(Vector3(50, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->targetTexture = &target;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->set_eulerAngles(Vector3(55, -35, 0));

    auto add = [](std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& at) {
      auto* go = GameObject::Create("R");
      go->transform()->set_position(at);
      auto* r = go->AddComponent<MeshRenderer>();
      r->mesh = std::move(mesh);
      r->sharedMaterial = std::move(mat);
      return r;
    };
    add(MeshBuilder::Plane(300, 300), Material::CreateLit(Color(0.78f, 0.9f, 0.76f)), Vector3::zero);
    auto box = MeshBuilder::Box(Vector3::one);
    std::shared_ptr<Material> paints[4] = {
        Material::CreateLit(Color(0.97f, 0.72f, 0.78f)), Material::CreateLit(Color(0.76f, 0.72f, 0.96f)),
        Material::CreateLit(Color(0.64f, 0.88f, 0.82f)), Material::CreateLit(Color(1.0f, 0.82f, 0.62f))};
    for (int i = 0; i < kBuildings; ++i) {
      const float h = Random::Range(4.0f, 14.0f);
      auto* b = add(
          box, paints[i % 4],
          Vector3(-60.0f + 12.0f * static_cast<float>(i % 10), h * 0.5f, -10.0f + 14.0f * static_cast<float>(i / 10)));
      b->transform()->set_localScale(Vector3(6, h, 6));
      b->shadowCastingMode = ShadowCastingMode::On;
    }

    // One frame texture, two clips: walk 0..15, idle 16..23.
    std::vector<std::vector<Vector3>> frames;
    for (int f = 0; f < 16; ++f) frames.push_back(Pose(6.2831853f * static_cast<float>(f) / 16.0f, true));
    for (int f = 0; f < 8; ++f) frames.push_back(Pose(6.2831853f * static_cast<float>(f) / 8.0f, false));
    auto baked = VertexAnimation::Bake(frames);
    Mesh rest;
    Pose(0, true, &rest);
    auto restMesh = std::make_shared<Mesh>(rest);
    auto vatMaterial = VertexAnimation::CreateMaterial(*baked, 16.0f);
    for (int i = 0; i < kCharacters; ++i) {
      auto* go = GameObject::Create("Agent");
      go->transform()->set_position(Vector3(Random::Range(-45.0f, 45.0f), 0, Random::Range(-5.0f, 60.0f)));
      go->transform()->set_eulerAngles(Vector3(0, Random::Range(0.0f, 360.0f), 0));
      auto* r = go->AddComponent<VatRenderer>();
      r->mesh = restMesh;
      r->animation = baked;
      r->sharedMaterial = vatMaterial;
      if (i % 3)
        r->SetClip(0, 15, Random::Range(0.0f, 1.0f));
      else
        r->SetClip(16, 23, Random::Range(0.0f, 1.0f));
      MaterialPropertyBlock block = r->propertyBlock();
      block.SetColor("_Color", Color::HSVToRGB(static_cast<float>(i % 8) / 8.0f, 0.35f, 1.0f));
      r->SetPropertyBlock(block);
    }
    for (int i = 0; i < kParticleSystems; ++i) {
      auto* go = GameObject::Create("Fx");
      go->transform()->set_position(Vector3(Random::Range(-40.0f, 40.0f), 2, Random::Range(0.0f, 50.0f)));
      auto* ps = go->AddComponent<ParticleSystem>();
      ps->rateOverTime = 40;
      ps->startLifetimeMin = 0.6f, ps->startLifetimeMax = 1.2f;
      ps->startColor = Color(1.0f, 0.85f, 0.3f);
      ps->gravityModifier = 0.3f;
    }
    // Let the particle systems fill up before measuring.
    for (int f = 0; f < 60; ++f) engine.Tick(1.0f / 60.0f);
  }
};

// The on-screen test as a match runs it (before the match view: one engine at a time): agents under a crowd node, each
// with its character model at the agent's origin, all moving every frame; buildings standing still.
void BM_VisibilityCrowd(benchmark::State& state) {
  Engine engine;
  Visibility::Install(engine);
  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->set_position(Vector3(0, 45, -40));
  camGo->transform()->set_eulerAngles(Vector3(50, 0, 0));
  camGo->AddComponent<Camera>()->fieldOfView = 50;
  auto box = MeshBuilder::Box(Vector3::one);
  auto material = Material::CreateLit();
  Random::InitState(9);
  for (int i = 0; i < 150; ++i) {
    auto* go = GameObject::Create("Building");
    go->transform()->set_position(Vector3(Random::Range(-150.0f, 150.0f), 5, Random::Range(-150.0f, 150.0f)));
    go->transform()->set_localScale(Vector3(8, 10, 8));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = box, r->sharedMaterial = material;
  }
  Transform* crowd = GameObject::Create("Crowd")->transform();
  std::vector<Transform*> agents;
  for (int i = 0; i < kCharacters; ++i) {
    auto* agent = GameObject::Create("Agent", crowd);
    auto* model = GameObject::Create("Character", agent->transform());
    model->transform()->set_localScale(Vector3::one * 1.3f);  // as the game scales its characters
    auto* r = model->AddComponent<MeshRenderer>();
    r->mesh = box, r->sharedMaterial = material;
    agent->transform()->set_position(Vector3(Random::Range(-100.0f, 100.0f), 0, Random::Range(-100.0f, 100.0f)));
    agents.push_back(agent->transform());
  }
  double us = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Transform* a : agents) {
      a->set_position(a->position() + Vector3(0.1f, 0, 0.05f));
      a->set_eulerAngles(Vector3(0, static_cast<float>(frames), 0));
      (void)a->position();  // game rules read it, as they do every frame
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    Visibility::Refresh();
    us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  const double perFrame = us / frames;
  std::printf("visibility us/frame: %.1f ns per renderer: %.1f (%d moving agents, 150 buildings)\n", perFrame,
              1000.0 * perFrame / (kCharacters + 150), kCharacters);
}
BENCHMARK(BM_VisibilityCrowd)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_RenderMatchView(benchmark::State& state) {
  static City city;
  double submit = 0.0, batch = 0.0;
  int drawCalls = 0;
  for (auto _ : state) {
    city.engine.Tick(1.0f / 60.0f);
    glFinish();  // the frame time includes the rasteriser's work
    submit += city.renderer->stats().submitMs;
    batch += city.renderer->stats().batchMs;
    drawCalls = city.renderer->stats().drawCalls;
  }
  const double perFrame = submit / static_cast<double>(state.iterations());
  state.counters["submit_ms"] = perFrame;
  state.counters["draw_calls"] = drawCalls;
  state.counters["batch_ms"] = batch / static_cast<double>(state.iterations());
  state.counters["instances"] = city.renderer->stats().instances;
  std::printf("render submit ms/frame: %.3f draw calls: %d\n", perFrame, drawCalls);
  // Under a software driver the draw calls themselves run the vertex shaders on this thread;
  // culling and batching alone is what our code costs on any driver.
  std::printf("render cull+batch ms/frame: %.3f\n", batch / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderMatchView)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  if (!testing::GlTestContext::Get(1080, 1920, &why)) {
    std::printf("bench_render: skipped: %s\n", why.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
