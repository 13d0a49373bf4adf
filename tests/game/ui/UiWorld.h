#pragma once
// An engine with tweens and the UI for window and widget tests, and a canvas to put them on.
#include <string>

#include "engine/core/Core.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"

namespace uitest {

class UiWorld {
 public:
  UiWorld() {
    engine::Resources::SetRoot(TAGALONG_TEST_ASSETS);
    engine::Log::ResetForTests();
    QorEvents::GlobalEvent::Dispose();
    GameSave::Data() = GameSave::SaveData();
    engine::TweenManager::Install(engine);
    engine::UiSystem::Install(engine);
    canvas = engine::CreateUiObject("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
  }
  ~UiWorld() { QorEvents::GlobalEvent::Dispose(); }

  /// Frames of `dt` seconds for `seconds` of game time.
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Tick(dt);
  }
  /// A UI object under `parent` (the canvas when null).
  engine::GameObject* Ui(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::CreateUiObject(name, (parent ? parent : canvas)->transform());
  }

  engine::Engine engine;
  engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
