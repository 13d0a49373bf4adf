#pragma once
// The smallest match the steering tests need: the match flags, the registry, the camera rig,
// leaders without templates and pedestrians standing where a test puts them.
#include <any>

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvent.h"
#include "game/utils/MyRandom.h"
#include "game/world/CameraManager.h"

namespace controltest {

class ControlWorld {
 public:
  ControlWorld() {
    using namespace engine;
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Layers::Reload();
    Log::ResetForTests();
    QorEvents::GlobalEvent::Dispose();
    Input::Reset();
    QorUtils::MyRandom::SetTimeSeedSource([] { return 5; });
    PhysicsWorld::Install(engine);
    auto* agents = GameObject::Create("AgentManager");
    registry = agents->AddComponent<AgentManager>();
    level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    auto* rig = GameObject::Create("CameraRig");
    auto* camObject = GameObject::Create("Main Camera", rig->transform());
    camObject->tag = "MainCamera";
    camObject->transform()->set_localPosition(kCameraLocal);
    camObject->transform()->set_localRotation(Quaternion::Euler(50.0f, -90.0f, 0.0f));
    camObject->AddComponent<Camera>();
    camera = rig->AddComponent<CameraManager>();
    camera->curCameraPosition = kCameraLocal;
    // The match manager places the player's team from the templates when the scene starts;
    // the tests bring their own leaders.
    Frame();
    for (const auto& ref : registry->leaderList)
      if (PlayerAgent* l = ref.get()) Object::Destroy(l->gameObject());
    registry->leaderList.clear();
    Frame();
  }
  ~ControlWorld() {
    engine::Input::Reset();
    GameManager::WEED_OUT_MODE = false;
    QorUtils::MyRandom::ResetSeed();
  }

  /// A leader of `team` with `amount` members at `position`, with the steering component T.
  template <class T>
  PlayerAgent* Leader(int team, int amount, const engine::Vector3& position) {
    auto* go = engine::GameObject::Create("Leader" + std::to_string(team));
    go->transform()->set_position(position);
    go->tag = "Player";
    auto* leader = go->AddComponent<PlayerAgent>();
    leader->set_teamId(team);
    leader->isAi = team != 0;  // a human leader takes the camera when it starts
    leader->amount = amount;
    if constexpr (!std::is_same_v<T, void>) go->AddComponent<T>();
    registry->leaderList.push_back(leader);
    return leader;
  }

  /// A wandering pedestrian registered as walking.
  NpcAgent* Pedestrian(const engine::Vector3& position) {
    auto* go = engine::GameObject::Create("Npc");
    go->transform()->set_position(position);
    go->tag = "Npc";
    auto* npc = go->AddComponent<NpcAgent>();
    registry->walkNpcList.push_back(npc);
    return npc;
  }

  /// One frame as the main loop runs it: queued input first, then the hooks.
  void Frame(float dt = kFrame) {
    engine::Input::BeginFrame();
    engine.Tick(dt);
  }
  void Run(float seconds, float dt = kFrame) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }

  static constexpr float kFrame = 1.0f / 32.0f;
  static inline const engine::Vector3 kCameraLocal{20.0f, 34.0f, 0.0f};

  engine::Engine engine;
  AgentManager* registry = nullptr;
  LevelManager* level = nullptr;
  CameraManager* camera = nullptr;
};

}  // namespace controltest
