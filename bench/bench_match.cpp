// One whole match as a headless launch plays it: seed 1, 1/60 s frames, the automatic player at
// the controls, from the home screen to the match's end. Every whole frame is timed, so the
// figures hold physics, agents, AI, navigation, the ring and the UI's layout together.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Core.h"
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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSeed = 1;
constexpr int kFrameLimit = 60 * 300;  // a match that runs past this is stuck, not slow

struct Figures {
  std::vector<double> frameMs;  // every frame from the first scene to the match's end
  double wallSeconds = 0;
  std::string result;
} g_figures;

// A save folder of the run's own, so that no earlier run's progress changes the match.
fs::path FreshSaveFolder() {
  std::string pattern = (fs::temp_directory_path() / "tagalong-bench-match-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

bool PlayMatch(benchmark::State& state) {
  const fs::path saveDir = FreshSaveFolder();
  if (saveDir.empty()) {
    state.SkipWithError("no save folder could be made");
    return false;
  }
  Device::SetPersistentDataPath(saveDir.string());
  Prefs::Open(saveDir / "prefs.json");
  bool played = false;
  {
    Engine engine;
    Random::InitState(1);  // the launcher's default engine seed
    InstallMatchModules(engine, /*openAudioDevice=*/false);
    UiSystem::Install(engine);
    AutoPlayer::Spawn();

    HeadlessMatchOptions options;
    options.matches = 1;
    options.seed = kSeed;
    options.autostart = true;
    HeadlessMatchRunner runner(options, [](const std::string&) {});
    runner.BeforeFirstScene();
    if (!SceneManager::LoadSceneImmediate("GameMini")) {
      state.SkipWithError("GameMini did not load");
    } else {
      g_figures.frameMs.clear();
      g_figures.frameMs.reserve(kFrameLimit);
      for (int f = 0; f < kFrameLimit && runner.lines().empty() && runner.status() == 0; ++f) {
        Input::BeginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        engine.Tick(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        g_figures.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        runner.AfterFrame();
      }
      if (runner.lines().empty()) {
        state.SkipWithError("the match did not end");
      } else {
        g_figures.result = runner.lines().front()["result"].get<std::string>();
        played = true;
      }
    }
  }
  Resources::ClearCache();
  std::error_code ignored;
  fs::remove_all(saveDir, ignored);
  return played;
}

void BM_Match(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Error);
  Layers::Reload();
  for (auto _ : state) {
    if (!PlayMatch(state)) break;
  }
  double wallMs = 0;
  for (double ms : g_figures.frameMs) wallMs += ms;
  g_figures.wallSeconds = wallMs / 1000.0;
  state.counters["frames"] = static_cast<double>(g_figures.frameMs.size());
  state.SetLabel("seed " + std::to_string(kSeed) + ", " + g_figures.result);
}
BENCHMARK(BM_Match)->Iterations(1)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[i];
}

double PeakResidentMB() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::vector<double>& ms = g_figures.frameMs;
  const double simSeconds = static_cast<double>(ms.size()) * kFrame;
  std::printf("match logic ms/frame p50: %.3f p99: %.3f\n", Percentile(ms, 0.50), Percentile(ms, 0.99));
  std::printf("match sim/wall: %.1f\n", g_figures.wallSeconds > 0 ? simSeconds / g_figures.wallSeconds : 0.0);
  std::printf("match peak memory MB: %.1f\n", PeakResidentMB());
  return 0;
}
