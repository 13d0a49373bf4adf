// Cost per frame of the minimap and the leader finder with ten leaders on the move: their own
// per-frame hooks (the minimap's update and its overlay, the finder's bars and safe-area arrow),
// and apart from them the UI build of a canvas holding just these two pieces. Headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiAll.h"
#include "game/core/AgentManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/MatchModules.h"
#include "game/ui/hud/BhvCircleMask.h"
#include "game/ui/hud/UIMiniMap.h"
#include "game/ui/hud/UIPlayerFinder.h"
#include "game/world/CameraManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;

namespace {

constexpr int kLeaders = 10;

struct HudScene {
  UIMiniMap* minimap = nullptr;
  BhvCircleMask* overlay = nullptr;
  UIPlayerFinder* finder = nullptr;
  std::vector<PlayerAgent*> leaders;
};

GameObject* LoadUnder(const char* path, Transform* parent) {
  const GameObject* tpl = Resources::LoadPrefab(path);
  return tpl ? InstantiateObject(tpl, parent) : nullptr;
}

// The managers the two pieces find for themselves, a canvas holding them, and ten leaders spread
// over the city, some on screen and most off it.
bool BuildScene(HudScene& s) {
  auto* registry = GameObject::Create("AgentManager")->AddComponent<AgentManager>();
  auto* rig = GameObject::Create("CameraRig");
  auto* eye = GameObject::Create("Main Camera", rig->transform());
  eye->transform()->set_localPosition(Vector3(26.4f, 37.7f, 0.0f));
  eye->transform()->set_localRotation(Quaternion::Euler(55.0f, -90.0f, 0.0f));
  eye->AddComponent<Camera>();
  rig->AddComponent<CameraManager>();
  auto* ringObject = GameObject::Create("WeedRing");
  auto* ring = ringObject->AddComponent<WeedRingManager>();
  ring->ringRoot = ringObject->transform();
  ring->mapSize = Vector3(400.0f, 0.0f, 400.0f);
  ring->curSafePoint = Vector3(120.0f, 0.0f, -90.0f);
  ring->curSafeDiameter = 140.0f;

  auto* canvasObject = GameObject::Create("HudCanvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->UpdateRootRect();
  canvasObject->AddComponent<CanvasScaler>();
  GameObject* finder = LoadUnder("ui/UIPlayerFinder", canvasObject->transform());
  GameObject* minimap = LoadUnder("ui/UIMiniMap", canvasObject->transform());
  if (!finder || !minimap) return false;
  s.finder = finder->GetComponent<UIPlayerFinder>();
  s.minimap = minimap->GetComponent<UIMiniMap>();
  s.overlay = s.minimap ? s.minimap->circleMask.get() : nullptr;
  if (!s.finder || !s.minimap || !s.overlay) return false;

  for (int id = 0; id < kLeaders; ++id) {
    auto team = std::make_shared<TeamData>();
    team->teamId = id;
    team->name = "Team " + std::to_string(id);
    team->teamColor = Color::HSVToRGB(static_cast<float>(id) / kLeaders, 0.7f, 1.0f);
    registry->AddTeam(team);
    auto* go = GameObject::Create("Leader" + std::to_string(id));
    auto* leader = go->AddComponent<PlayerAgent>();
    leader->set_enabled(false);  // moved by the benchmark
    leader->set_teamId(id);
    leader->amount = 1 + id * 7;
    registry->AddLeader(leader);
    s.leaders.push_back(leader);
  }
  return true;
}

// Leaders circle the centre at different radii, so bars cross the border now and then.
void MoveLeaders(HudScene& s, int frame) {
  for (int i = 0; i < kLeaders; ++i) {
    const float a = 0.01f * static_cast<float>(frame) * (1.0f + 0.1f * i) + static_cast<float>(i);
    const float r = i == 0 ? 5.0f : 15.0f * static_cast<float>(i);
    s.leaders[i]->transform()->set_position(Vector3(r * std::cos(a), 0.0f, r * std::sin(a)));
    s.leaders[i]->amount = 1 + (frame / 30 + i * 7) % 400;
  }
}

void BM_MinimapAndFinder(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Error);
  Resources::SetRoot(TAGALONG_DEFAULT_ASSETS);
  Layers::Reload();
  Screen::SetSize(540, 960);
  // Google Benchmark may run this function more than once; the engine's teardown leaves the
  // last run's listeners on the process-wide bus.
  QorEvents::GlobalEvent::Dispose();
  Engine e;
  InstallMatchModules(e, /*openAudioDevice=*/false);
  RegisterRenderComponents();
  UiSystem* ui = UiSystem::Install(e);
  HudScene s;
  if (!BuildScene(s)) {
    state.SkipWithError("the minimap or leader finder layout did not load");
    return;
  }
  e.Tick(1.0f / 60.0f);  // Start of every component, the layouts laid out once
  QorEvents::GlobalEvent::Dispatcher(QorEvents::GlobalEvents::OnGameShowSafeArea);
  QorEvents::GlobalEvent::Dispatcher(QorEvents::GlobalEvents::OnGameShowDangerArea);
  e.Tick(1.0f / 60.0f);

  int frame = 0;
  double componentsUs = 0.0, uiMs = 0.0;
  for (auto _ : state) {
    MoveLeaders(s, ++frame);
    const auto t0 = std::chrono::steady_clock::now();
    s.minimap->Update();
    s.overlay->LateUpdate();
    s.finder->LateUpdate();
    const auto t1 = std::chrono::steady_clock::now();
    componentsUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    ui->Build();
    uiMs += ui->stats().buildMs;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["components us/frame"] = componentsUs / n;
  state.counters["ui build ms/frame"] = uiMs / n;
  state.counters["bars"] = static_cast<double>(s.finder->leaderList.size());
  std::printf("minimap+finder us/frame: %.2f (%zu bars)  ui build of both ms/frame: %.3f\n", componentsUs / n,
              s.finder->leaderList.size(), uiMs / n);
}
BENCHMARK(BM_MinimapAndFinder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
