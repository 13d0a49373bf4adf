// Navigation cost at the game's scale: building the city's mesh, and one crowd update with
// 10 leaders and 200 police crossing the city, each taking a fresh destination on arrival.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGround.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"

namespace {

using namespace engine;

constexpr float kCity = 400.0f;  // metres on a side
constexpr float kBlock = 50.0f;  // street grid pitch
constexpr float kFrame = 1.0f / 60.0f;

// A 400 m square with 60 blocks on an 8 x 8 grid (four left open as a plaza).
void BuildCity(std::mt19937& rng) {
  GameObject::Create("Ground")->AddComponent<NavMeshGround>()->size = Vector2(kCity, kCity);
  std::uniform_real_distribution<float> side(26.0f, 36.0f);
  for (int gz = 0; gz < 8; ++gz)
    for (int gx = 0; gx < 8; ++gx) {
      if ((gx == 3 || gx == 4) && (gz == 3 || gz == 4)) continue;
      GameObject* b = GameObject::Create("Building");
      b->layer = Layers::NameToLayer("Building");
      b->transform()->set_position(Vector3(-175.0f + gx * kBlock, 6.0f, -175.0f + gz * kBlock));
      auto* o = b->AddComponent<NavMeshObstacle>();
      o->shape = NavMeshObstacleShape::Box;
      o->carving = true;
      o->size = Vector3(side(rng), 12.0f, side(rng));
    }
}

Vector3 StreetPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-kCity * 0.5f + 2.0f, kCity * 0.5f - 2.0f);
  for (;;) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition(Vector3(u(rng), 0.0f, u(rng)), 2.0f, hit)) return hit.position;
  }
}

double g_crowdMs = 0.0;  // navigation step of the last crowd run, milliseconds

void BM_NavBuildCity(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  Engine engine;
  NavSystem* nav = NavSystem::Install(engine);
  std::mt19937 rng(7);
  BuildCity(rng);
  double total = 0.0;
  for (auto _ : state) {
    if (!nav->Build()) state.SkipWithError("no mesh");
    total += nav->lastBuildMs();
  }
  state.counters["build_ms"] = total / static_cast<double>(state.iterations());
  state.counters["polygons"] = nav->polygonCount();
}
BENCHMARK(BM_NavBuildCity)->Unit(benchmark::kMillisecond);

void BM_NavCrowdUpdate(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  Engine engine;
  NavSystem* nav = NavSystem::Install(engine);
  std::mt19937 rng(11);
  BuildCity(rng);
  if (!nav->Build()) {
    state.SkipWithError("no mesh");
    return;
  }
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 210; ++i) {
    GameObject* go = GameObject::Create(i < 10 ? "Leader" : "Police");
    go->transform()->set_position(StreetPoint(rng));
    NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
    a->speed = i < 10 ? 6.0f : 5.0f;
    a->SetDestination(StreetPoint(rng));
    agents.push_back(a);
  }
  // Settle the first path requests so the measured frames are the steady state.
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
  int arrivals = 0;
  double stepMs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    nav->Step(kFrame);
    stepMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (NavMeshAgent* a : agents)
      if (a->remainingDistance() < 1.0f || !a->hasPath()) {
        a->SetDestination(StreetPoint(rng));
        ++arrivals;
      }
  }
  g_crowdMs = stepMs / static_cast<double>(state.iterations());
  state.counters["update_ms"] = g_crowdMs;
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_NavCrowdUpdate)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_crowdMs > 0.0) std::printf("nav crowd update ms: %.3f (210 agents)\n", g_crowdMs);
  benchmark::Shutdown();
  return 0;
}
