#pragma once
#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelManager.h"
#include "game/flow/MatchModules.h"

namespace screenshots {

/// The match scene's home screen on an engine with the match's modules, the renderer and the UI:
/// its random seed locked to 1 and its first frames run, so the leader is placed and the camera
/// has settled. Null when the scene does not load.
inline std::unique_ptr<engine::Engine> StartMatchSceneHome(engine::Renderer*& renderer) {
  engine::Time::Reset();
  auto engine = std::make_unique<engine::Engine>();
  InstallMatchModules(*engine, /*openAudioDevice=*/false);
  renderer = engine::Renderer::Install(*engine);
  engine::UiSystem::Install(*engine);
  LevelManager::LockRandomSeed(1);
  const bool loaded = engine::SceneManager::LoadSceneImmediate("GameMini");
  LevelManager::LockSeed = false;
  if (!loaded) return nullptr;
  for (int f = 0; f < 40; ++f) engine->Tick(1.0f / 60.0f);
  return engine;
}

}  // namespace screenshots
