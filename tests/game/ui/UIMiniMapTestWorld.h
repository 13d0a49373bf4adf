#pragma once
// The steering tests' small match with a screen canvas and the ring on top, for the HUD pieces
// that find the match's managers themselves: the minimap and the leader finder.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAll.h"
#include "game/world/WeedRingManager.h"
#include "tests/game/core/ControlWorld.h"

namespace hudtest {

class HudWorld {
 public:
  HudWorld() {
    using namespace engine;
    Screen::SetSize(540, 960);
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    TweenManager::Install(world.engine);
    UiSystem::Install(world.engine);
    auto* canvasObject = GameObject::Create("HudCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920 units on a 540 x 960 screen
    canvas->UpdateRootRect();
    auto* ringObject = GameObject::Create("WeedRing");
    ringObject->transform()->set_position(kRingRoot);
    ring = ringObject->AddComponent<WeedRingManager>();
    ring->ringRoot = ringObject->transform();
    ring->mapSize = engine::Vector3(400.0f, 0.0f, 400.0f);
    ring->minSize = engine::Vector3(20.0f, 0.0f, 20.0f);
  }

  /// A copy of the layout `path` ("ui/UIMiniMap") under the canvas.
  engine::GameObject* Load(const std::string& path) {
    const engine::GameObject* tpl = engine::Resources::LoadPrefab(path);
    EXPECT_NE(tpl, nullptr) << path;
    return tpl ? engine::InstantiateObject(tpl, canvas->transform()) : nullptr;
  }

  /// The ring past its first stage, so that its circles count.
  void RingInStage(int stage) {
    ring->timeConfigIndex = stage;
    ring->dangerState = DangerState::Danger;
  }

  static inline const engine::Vector3 kRingRoot{40.0f, 0.0f, -20.0f};

  controltest::ControlWorld world;
  engine::Canvas* canvas = nullptr;
  WeedRingManager* ring = nullptr;
};

}  // namespace hudtest
