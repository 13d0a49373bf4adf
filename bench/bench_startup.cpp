// Start-up as a headless launch pays it: the engine and the match's modules, GameMini loaded and
// its first frame run. Then the way back after a match: GameMini loaded again (the home screen)
// and its first frame. Each is timed apart, in a fresh process state for the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameSave.h"
#include "game/flow/HeadlessMatchRunner.h"
#include "game/flow/MatchModules.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMatchFrames = 900;  // the home screen's start, then a stretch of the match, before going home
constexpr int kReturns = 5;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Figures {
  double firstFrameMs = 0, firstNavMs = 0;
  std::vector<double> homeMs, homeNavMs;
} g_figures;

void Run(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "tagalong-bench-startup-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no save folder could be made");
    return;
  }
  const fs::path saveDir = pattern;
  Device::SetPersistentDataPath(saveDir.string());
  Prefs::Open(saveDir / "prefs.json");
  {
    const auto t0 = Clock::now();
    Engine engine;
    Random::InitState(1);
    InstallMatchModules(engine, /*openAudioDevice=*/false);
    UiSystem::Install(engine);
    AutoPlayer::Spawn();
    HeadlessMatchOptions options;
    options.matches = 1;
    options.seed = 1;
    options.autostart = true;
    HeadlessMatchRunner runner(options, [](const std::string&) {});
    runner.BeforeFirstScene();
    if (!SceneManager::LoadSceneImmediate("GameMini")) {
      state.SkipWithError("GameMini did not load");
    } else {
      engine.Tick(kFrame);
      g_figures.firstFrameMs = Ms(t0, Clock::now());
      g_figures.firstNavMs = NavSystem::Get()->lastBuildMs();
      for (int r = 0; r < kReturns; ++r) {
        for (int f = 0; f < kMatchFrames; ++f) {
          Input::BeginFrame();
          engine.Tick(kFrame);
          runner.AfterFrame();  // presses start on the home screen, as a headless launch does
        }
        // Home: the scene goes and comes back at once, then its first frame.
        const auto h0 = Clock::now();
        SceneManager::LoadSceneImmediate("GameMini");
        engine.Tick(kFrame);
        g_figures.homeMs.push_back(Ms(h0, Clock::now()));
        g_figures.homeNavMs.push_back(NavSystem::Get()->lastBuildMs());
      }
    }
  }
  Resources::ClearCache();
  std::error_code ignored;
  fs::remove_all(saveDir, ignored);
}

void BM_StartAndReturnHome(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Error);
  Layers::Reload();
  for (auto _ : state) Run(state);
}
BENCHMARK(BM_StartAndReturnHome)->Iterations(1)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("headless start to first frame ms: %.1f (navigation mesh %.1f ms)\n", g_figures.firstFrameMs,
              g_figures.firstNavMs);
  std::printf("return to home screen ms: %.1f median of %zu (navigation mesh %.1f ms)\n", Median(g_figures.homeMs),
              g_figures.homeMs.size(), Median(g_figures.homeNavMs));
  return 0;
}
