#pragma once
// A small street grid with the match managers on it, for the match and registry tests.
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshGround.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/utils/MyRandom.h"
#include "game/world/PathManager.h"
#include "game/world/RoadPoint.h"

namespace matchtest {

constexpr float kBlock = 40.0f;  // metres between crossings

/// The engine, a walkable ground, crossings at the given grid cells, and the three managers.
class MatchWorld {
 public:
  /// `cells` are (column, row) grid positions of crossings; the road graph links neighbours.
  explicit MatchWorld(const std::vector<std::pair<int, int>>& cells, bool withLevel = true) {
    using namespace engine;
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Layers::Reload();
    Log::ResetForTests();
    QorEvents::GlobalEvent::Dispose();
    GameSave::Data() = GameSave::SaveData();
    QorUtils::MyRandom::SetTimeSeedSource([] { return 77; });
    PhysicsWorld::Install(engine);
    NavSystem::Install(engine);

    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<NavMeshGround>()->size = Vector2(400.0f, 400.0f);

    paths = GameObject::Create("PathManager")->AddComponent<PathManager>();
    auto* root = GameObject::Create("CrossPoints");
    paths->crossPointRoot = root->transform();
    for (auto [x, z] : cells) {
      auto* go = GameObject::Create("cross", root->transform());
      go->layer = Layers::NameToLayer("Area");
      go->tag = "RoadPoint";
      go->transform()->set_localPosition(Vector3(x * kBlock, 0, z * kBlock));
      auto* box = go->AddComponent<BoxCollider>();
      box->set_size({12, 4, 12});
      box->set_isTrigger(true);
      go->AddComponent<RoadPoint>();
    }
    engine.Tick(Time::fixedDeltaTime);  // the crossing boxes reach the physics world
    paths->GeneratePath();
    NavSystem::Get()->Build();

    auto* agents = GameObject::Create("AgentManager");
    registry = agents->AddComponent<AgentManager>();
    for (const char* name : {"PlayerRoot", "NpcRoot", "PoliceRoot"}) GameObject::Create(name, agents->transform());
    registry->playerRoot = agents->transform()->GetChild(0);
    registry->npcRoot = agents->transform()->GetChild(1);
    registry->policeRoot = agents->transform()->GetChild(2);
    if (withLevel) level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  }

  ~MatchWorld() { LevelManager::LockSeed = false; }

  /// Runs frames of `dt` seconds for `seconds` of game time.
  void Run(float seconds, float dt = 0.25f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Tick(dt);
  }

  /// A full grid of `n` by `n` crossings.
  static std::vector<std::pair<int, int>> Grid(int n) {
    std::vector<std::pair<int, int>> cells;
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) cells.push_back({x, z});
    return cells;
  }

  engine::Engine engine;
  PathManager* paths = nullptr;
  AgentManager* registry = nullptr;
  LevelManager* level = nullptr;
};

}  // namespace matchtest
