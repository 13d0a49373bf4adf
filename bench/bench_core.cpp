// Costs of the object model: hook dispatch, Instantiate and reference resolution.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// The increment gives the hook a side effect, so what gets timed is almost wholly the cost of
// reaching it.
struct Ticker : Behaviour {
  int n = 0;
  void Update() override { ++n; }
};
ENGINE_TEST_COMPONENT(Ticker);

struct Payload : Behaviour {
  float a = 1, b = 2;
  Ref<GameObject> sibling;
  template <class V>
  void Visit(V& v) {
    v("a", a);
    v("b", b);
    v("sibling", sibling);
  }
};
ENGINE_TEST_COMPONENT(Payload);

struct Marker : Component {};
ENGINE_TEST_COMPONENT(Marker);

void BM_UpdateDispatch(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("t")->AddComponent<Ticker>();
  e.Tick(0.0f);                 // runs Start and fills the update list
  Time::fixedDeltaTime = 1e9f;  // keep fixed steps out of the measurement
  for (auto _ : state) e.Tick(0.0f);
  // Rate plus invert turns the count into elapsed time divided by iterations times n, so a 50 us
  // tick over 10,000 components reads as 5 ns each.
  state.counters["ns/component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A 20-object template with 3 components each (Transform, Payload, Marker).
GameObject* MakeTemplate() {
  GameObject* root = GameObject::Create("root");
  std::vector<GameObject*> all{root};
  // Integer division gives each parent up to three children: 1 to 3 hang from the root, 4 to 6
  // from object 1, and 19 from object 6, four levels in all.
  for (int i = 1; i < 20; ++i) all.push_back(GameObject::Create("child", all[(i - 1) / 3]->transform()));
  for (size_t i = 0; i < all.size(); ++i) {
    // The references form a ring, with object 19 wrapping round to 0, so each one points at an
    // object inside the template.
    all[i]->AddComponent<Payload>()->sibling = all[(i + 1) % all.size()];
    all[i]->AddComponent<Marker>();
  }
  return root;
}

void BM_Instantiate(benchmark::State& state) {
  Engine e;
  GameObject* tmpl = MakeTemplate();
  std::vector<GameObject*> made;
  for (auto _ : state) {
    GameObject* copy = Instantiate(tmpl);
    benchmark::DoNotOptimize(copy);
    made.push_back(copy);
    // Clearing in batches of 256 bounds the live copies and keeps both destruction and frequent
    // timer pauses out of the figure.
    if (made.size() == 256) {
      state.PauseTiming();
      for (auto* m : made) Object::DestroyImmediate(m);
      made.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
  Engine e;
  std::vector<Ref<Ticker>> refs;
  for (int i = 0; i < 1024; ++i) refs.push_back(GameObject::Create("r")->AddComponent<Ticker>());
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index only because 1024 is a power of two; change both together.
    benchmark::DoNotOptimize(refs[i & 1023].get());
    ++i;
  }
}
BENCHMARK(BM_RefResolve);

}  // namespace

BENCHMARK_MAIN();
