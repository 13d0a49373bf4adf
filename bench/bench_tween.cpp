// Cost of advancing tweens: float value tweens (UI numbers, alphas) and transform moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"

using namespace engine;

namespace {

// At 1/60 s a frame, 1.0e6 s lasts 60 million updates, so the number of live tweens stays constant
// through a run.
constexpr float kLongTime = 1.0e6f;  // long enough that nothing completes while measuring

void BM_FloatTweens(benchmark::State& state) {
  Engine e;
  TweenManager* tweens = TweenManager::Install(e);
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    // The tween's getter and setter hold this raw pointer, so the vector must keep its size once
    // the first tween is made; growing it would move the elements.
    float* v = &values[static_cast<size_t>(i)];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLongTime).SetEase(Ease::OutQuad);
  }
  // Nothing ticks the engine here, so the frame step is set by hand, the same for scaled and
  // unscaled time.
  Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60.0f;
  for (auto _ : state) {
    tweens->Update();
    benchmark::DoNotOptimize(values.data());
  }
  // Inverting the rate gives time per tween: 1,000 iterations of 10,000 tweens in 0.2 s are 5e7
  // per second, or 20 ns each.
  state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TransformMoves(benchmark::State& state) {
  Engine e;
  TweenManager* tweens = TweenManager::Install(e);
  const int n = static_cast<int>(state.range(0));
  // The walkers and their moves are made before the timed loop, so only Update is measured.
  for (int i = 0; i < n; ++i) DOMove(GameObject::Create("walker")->transform(), Vector3(10, 0, 10), kLongTime);
  Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60.0f;
  for (auto _ : state) tweens->Update();
  state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransformMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
