// The crowd logic at match scale: GameMini headless, the match readied, and the ten leaders
// topped up with followers until 2,000 agents walk the city. The engine's agents section (every
// per-frame and physics-step hook, without the physics step itself) is read frame by frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/MatchBenchScene.h"
#include "engine/core/Core.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"

namespace {

using namespace engine;

constexpr int kAgents = 2000;
constexpr float kFrame = 1.0f / 60.0f;

struct Figures {
  double usPerFollowerStep = 0, frameMs = 0, worstFrameMs = 0;
  int followers = 0, pedestrians = 0, leaders = 0;
} g_figures;

int CountFollowers(const AgentManager& registry) {
  int n = 0;
  for (auto& ref : registry.leaderList)
    if (const PlayerAgent* l = ref.get()) n += l->amount - 1;
  return n;
}

void BM_AgentLogic(benchmark::State& state) {
  matchbench::Prepare(20240611);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine;
      LevelManager* level = matchbench::StartScene(engine, state, kFrame);
      if (!level) break;
      AgentManager* registry = AgentManager::Instance();
      level->ReadyGame();
      level->UserReady = true;                           // the player's crowd takes part too
      level->MaxSpawnNpcAmount = 0;                      // the count stays where the benchmark puts it
      for (int i = 0; i < 90; ++i) engine.Tick(kFrame);  // past the one-second freeze
      const int leaders = static_cast<int>(registry->leaderList.size());
      const int pedestrians = static_cast<int>(registry->walkNpcList.size());
      const int wanted = std::max(0, kAgents - leaders - pedestrians - CountFollowers(*registry));
      for (auto& ref : registry->leaderList)
        if (PlayerAgent* l = ref.get())
          registry->CreateFollowersToLeader(l, wanted / std::max(leaders, 1), false, false);
      for (int i = 0; i < 120; ++i) engine.Tick(kFrame);  // the new followers gather

      state.ResumeTiming();
      double agentsMs = 0, worst = 0;
      long long followerSteps = 0;
      const int frames = 600;
      for (int f = 0; f < frames; ++f) {
        const double before = Time::fixedTime;
        engine.Tick(kFrame);
        const int steps = static_cast<int>((Time::fixedTime - before) / Time::fixedDeltaTime + 0.5);
        engine.Tick(0.0f);  // closes the frame so its figures become readable
        const double ms = FrameStats::Last(StatSection::Agents);
        agentsMs += ms;
        worst = std::max(worst, ms);
        followerSteps += static_cast<long long>(steps) * CountFollowers(*registry);
      }
      state.PauseTiming();
      g_figures.frameMs = agentsMs / frames;
      g_figures.worstFrameMs = worst;
      g_figures.usPerFollowerStep = followerSteps ? agentsMs * 1000.0 / static_cast<double>(followerSteps) : 0.0;
      g_figures.followers = CountFollowers(*registry);
      g_figures.pedestrians = static_cast<int>(registry->walkNpcList.size());
      g_figures.leaders = static_cast<int>(registry->leaderList.size());
    }
    Resources::ClearCache();
    state.ResumeTiming();
  }
  state.counters["followers"] = g_figures.followers;
  state.counters["pedestrians"] = g_figures.pedestrians;
  state.counters["agent_frame_ms"] = g_figures.frameMs;
}
BENCHMARK(BM_AgentLogic)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("agents: %d leaders, %d followers, %d pedestrians\n", g_figures.leaders, g_figures.followers,
              g_figures.pedestrians);
  std::printf("agent logic us/follower-step: %.3f frame ms: %.3f (worst frame %.3f ms)\n", g_figures.usPerFollowerStep,
              g_figures.frameMs, g_figures.worstFrameMs);
  return 0;
}
