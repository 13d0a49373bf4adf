// Readying a match on the real city: the enemy teams, the road pedestrians and the first 200
// pedestrians, as the start button triggers it. Each run loads GameMini afresh headless; only
// ReadyGame is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/MatchBenchScene.h"
#include "engine/core/Core.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"

namespace {

using namespace engine;

std::vector<double> g_setupMs;  // one entry per timed ReadyGame
size_t g_teams = 0, g_walking = 0;

void BM_MatchSetup(benchmark::State& state) {
  matchbench::Prepare(20240611);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine;
      LevelManager* level = matchbench::StartScene(engine, state, 1.0f / 60.0f);  // Start: the player's team
      if (!level) break;
      state.ResumeTiming();
      auto t0 = std::chrono::steady_clock::now();
      level->ReadyGame();
      auto t1 = std::chrono::steady_clock::now();
      state.PauseTiming();
      g_setupMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      g_teams = AgentManager::Instance()->teams.size();
      g_walking = AgentManager::Instance()->walkNpcList.size();
    }
    Resources::ClearCache();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MatchSetup)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_setupMs.empty()) {
    std::sort(g_setupMs.begin(), g_setupMs.end());
    std::printf(
        "match setup ms: %.2f (median of %zu runs, fastest %.2f, slowest %.2f; %zu teams, %zu walking pedestrians)\n",
        g_setupMs[g_setupMs.size() / 2], g_setupMs.size(), g_setupMs.front(), g_setupMs.back(), g_teams, g_walking);
  }
  return 0;
}
