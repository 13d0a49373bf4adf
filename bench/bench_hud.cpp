// What the match HUD costs a frame through a whole match (seed 1, the automatic player, 1/60 s
// frames): the UI's layout and batching of every canvas, the per-frame hooks of the HUD's
// components, and its event handlers (floating numbers, health bars, news tips) and rank-list
// redraws. The handlers are timed between two listeners put before and after the HUD's own; the
// hooks and the rank redraw are timed by running them once more after the frame, which only
// speeds up fades.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/AgentManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/HeadlessMatchRunner.h"
#include "game/flow/MatchModules.h"
#include "game/ui/hud/UIGameMain.h"
#include "game/ui/hud/UIPlayerRankList.h"
#include "game/ui/kit/UIManager.h"
#include "game/world/BhvEasyPool.h"
#include "game/world/IDamageable.h"

namespace {

using namespace engine;
using QorEvents::GlobalDelegate;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
namespace fs = std::filesystem;
// CPU time of this thread: on a machine shared with other work, time spent descheduled is not the HUD's.
struct Clock {
  using time_point = double;  // milliseconds
  // Joins both clock fields in milliseconds: 2 s and 500,000 ns give 2000.5. Only differences
  // between two readings on the same thread mean anything.
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
  }
};

constexpr float kFrame = 1.0f / 60.0f;
// 18,000 frames, or 300 simulated seconds, so a match that never finishes still ends the loop.
constexpr int kFrameLimit = 60 * 300;

double Ms(double a, double b) { return b - a; }

// The four vectors grow together, one entry per measured frame, so the same index means the same
// frame in each. PlayMatch fills them and BM_MatchHud reads them afterwards.
struct Figures {
  std::vector<double> hudMs, layoutMs, hooksMs, eventsMs;
  int pops = 0, bars = 0;
  // The two 30-second values stay 0 when fewer than 1,800 frames were measured.
  int popPoolAt30 = 0, popPoolAtEnd = 0, barPoolAt30 = 0, barPoolAtEnd = 0;
} g_figures;

// Brackets the HUD's listeners of one event: the time between the two is theirs.
struct Bracket {
  Clock::time_point start;
  double ms = 0;
  int count = 0;
};

// Adds one half of a bracket and relies on listeners being called in the order they were added.
// The closure holds b by reference, so b must stay in place for as long as the event can fire.
template <class... A>
void Around(Bracket& b, const char* event, bool before) {
  GlobalEvent::Addlistener(event, GlobalDelegate<A...>(before ? static_cast<void*>(&b.start) : static_cast<void*>(&b),
                                                       std::function<void(A...)>([&b, before](A...) {
                                                         if (before) {
                                                           b.start = Clock::now();
                                                         } else {
                                                           // Only the closing half adds time and counts, so
                                                           // events raised before it is registered leave both
                                                           // totals untouched.
                                                           b.ms += Ms(b.start, Clock::now());
                                                           ++b.count;
                                                         }
                                                       })));
}

// Gives 0 when the HUD, the node or its pool component is missing, so a 0 does not prove that an
// empty pool was found.
int PoolSize(GameObject* hud, const char* node) {
  Transform* t = hud ? hud->transform()->Find(node) : nullptr;
  auto* pool = t ? t->gameObject()->GetComponent<BhvEasyPool>() : nullptr;
  return pool ? pool->cacheCount : 0;
}

void PlayMatch(benchmark::State& state) {
  // mkdtemp overwrites the X's in place, so this must be a writable string; afterwards it holds
  // the real folder path used below.
  std::string pattern = (fs::temp_directory_path() / "tagalong-bench-hud-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no save folder could be made");
    return;
  }
  Device::SetPersistentDataPath(pattern);
  Prefs::Open(fs::path(pattern) / "prefs.json");
  Engine engine;
  Random::InitState(1);
  InstallMatchModules(engine, /*openAudioDevice=*/false);
  UiSystem* ui = UiSystem::Install(engine);
  AutoPlayer::Spawn();
  HeadlessMatchOptions options;
  options.matches = 1;
  options.seed = 1;
  options.autostart = true;
  HeadlessMatchRunner runner(options, [](const std::string&) {});
  runner.BeforeFirstScene();
  if (!SceneManager::LoadSceneImmediate("GameMini")) {
    state.SkipWithError("GameMini did not load");
    return;
  }
  // The opening halves go in before the first tick; the closing halves wait until the HUD window
  // is found open.
  Bracket pops, losses, kills, bars;
  Around<GameObject*>(pops, GlobalEvents::OnPlayerGetFollower, true);
  Around<GameObject*>(losses, GlobalEvents::OnPlayerKillFollower, true);
  Around<TeamData*>(kills, GlobalEvents::OnPlayerKillOtherTeam, true);
  Around<IDamageable*, float>(bars, GlobalEvents::OnUpdateBuildingHPBar, true);
  bool bracketed = false;
  // Lives across frames and starts each unseen team at 0. A team first seen with 3 members counts
  // as 3 steps, and a later change from 3 to 5 counts as 2.
  std::map<int, int> lastCount;
  g_figures = {};
  for (int f = 0; f < kFrameLimit && runner.lines().empty() && runner.status() == 0; ++f) {
    Input::BeginFrame();
    // The bracket totals run through the whole match, so this snapshot is subtracted later to get
    // one frame's share: 12.0 before and 12.3 after give 0.3 ms.
    const double handlersBefore = pops.ms + losses.ms + kills.ms + bars.ms;
    engine.Tick(kFrame);
    runner.AfterFrame();
    UIManager* windows = UIManager::Instance();
    UIGameMain* hud = windows ? windows->FindOpenWindow<UIGameMain>() : nullptr;
    // Frames without an open HUD add no entry, so they cannot pull the percentiles down.
    if (!hud) continue;
    if (!bracketed) {  // the HUD's listeners are in now: close the brackets behind them
      bracketed = true;
      Around<GameObject*>(pops, GlobalEvents::OnPlayerGetFollower, false);
      Around<GameObject*>(losses, GlobalEvents::OnPlayerKillFollower, false);
      Around<TeamData*>(kills, GlobalEvents::OnPlayerKillOtherTeam, false);
      Around<IDamageable*, float>(bars, GlobalEvents::OnUpdateBuildingHPBar, false);
      // This frame's events ran without closing halves, so its handler time is unknown and the
      // frame is left out.
      continue;
    }
    // Gathered before t0 so that the search through the hierarchy is not charged to the hooks.
    std::vector<Behaviour*> parts = hud->gameObject()->GetComponentsInChildren<Behaviour>(false);
    const auto t0 = Clock::now();
    for (Behaviour* b : parts)
      if (b->isActiveAndEnabled()) {
        b->Update();
        b->LateUpdate();
      }
    const auto t1 = Clock::now();
    // One redraw per crowd-size step, as the leaders' AddAmount asks for.
    int steps = 0;
    // Steps are counted before t2, which keeps this bookkeeping out of the redraw time. Growth and
    // shrinkage both count, through the absolute difference.
    if (const AgentManager* registry = AgentManager::Instance())
      for (const auto& t : registry->teams) {
        steps += std::abs(t->childCount - lastCount[t->teamId]);
        lastCount[t->teamId] = t->childCount;
      }
    UIPlayerRankList* list = UIPlayerRankList::Instance();
    const auto t2 = Clock::now();
    // With no rank list the loop body never runs and the redraw share is close to zero.
    for (int i = 0; list && i < steps; ++i) list->OnLeaderChildrenUpdate(0, 0);
    const auto t3 = Clock::now();
    const double handlers = pops.ms + losses.ms + kills.ms + bars.ms - handlersBefore;
    const auto t4 = Clock::now();
    ui->Build();  // the frame's layout and batching once more, on this thread's clock
    const double layout = Ms(t4, Clock::now());
    g_figures.layoutMs.push_back(layout);
    g_figures.hooksMs.push_back(Ms(t0, t1));
    g_figures.eventsMs.push_back(Ms(t2, t3) + handlers);
    // The total is the sum of the three parts: layout 0.40, hooks 0.10 and events 0.07 give 0.57
    // ms.
    g_figures.hudMs.push_back(layout + Ms(t0, t1) + Ms(t2, t3) + handlers);
    // Equality makes this sample happen once, at the 1,800th measured frame; skipped frames do not
    // count towards the 30 seconds.
    if (g_figures.hudMs.size() == 30 * 60) {
      g_figures.popPoolAt30 = PoolSize(hud->gameObject(), "PopTexts");
      g_figures.barPoolAt30 = PoolSize(hud->gameObject(), "HPBars");
    }
    // Overwritten on each measured frame, because the HUD may be gone once the loop ends; the last
    // value stands.
    g_figures.popPoolAtEnd = PoolSize(hud->gameObject(), "PopTexts");
    g_figures.barPoolAtEnd = PoolSize(hud->gameObject(), "HPBars");
  }
  g_figures.pops = pops.count + losses.count + kills.count;
  g_figures.bars = bars.count;
}

// Sorts its own copy, so the caller's frame order survives. p must lie within 0 to 1, and the
// index is rounded down: with 1,800 values, 0.5 picks index 899, 0.99 picks 1781 and 1.0 picks the
// last.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_MatchHud(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Error);
  for (auto _ : state) PlayMatch(state);
  const auto& f = g_figures;
  double mean = 0;
  for (double ms : f.hudMs) mean += ms;
  // The floor of 1 avoids dividing by zero when no frame was measured; the mean is then 0.
  mean /= std::max<size_t>(1, f.hudMs.size());
  state.counters["hud_ms_p50"] = Percentile(f.hudMs, 0.5);
  state.counters["hud_ms_p99"] = Percentile(f.hudMs, 0.99);
  std::printf("hud cpu ms/frame mean: %.3f p50: %.3f p99: %.3f max: %.3f over %zu frames\n", mean,
              Percentile(f.hudMs, 0.5), Percentile(f.hudMs, 0.99), Percentile(f.hudMs, 1.0), f.hudMs.size());
  std::printf("hud parts p50 / p99: layout %.3f / %.3f, hooks %.3f / %.3f, events and rank redraws %.3f / %.3f\n",
              Percentile(f.layoutMs, 0.5), Percentile(f.layoutMs, 0.99), Percentile(f.hooksMs, 0.5),
              Percentile(f.hooksMs, 0.99), Percentile(f.eventsMs, 0.5), Percentile(f.eventsMs, 0.99));
  std::printf("hud floating numbers: %d, health-bar reports: %d; pooled texts at 30 s / end: %d / %d, bars: %d / %d\n",
              f.pops, f.bars, f.popPoolAt30, f.popPoolAtEnd, f.barPoolAt30, f.barPoolAtEnd);
}
// One iteration is one whole match. PlayMatch clears the figures on each run, so further
// iterations would leave only the last match in the printout.
BENCHMARK(BM_MatchHud)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
