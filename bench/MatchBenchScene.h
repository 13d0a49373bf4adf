#pragma once
// The match scene as the match benchmarks start it: headless, fresh save data, the city loaded
// and its first frame run, so the managers have started.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/ui/UiSystem.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/MatchModules.h"

namespace matchbench {

// Once per benchmark: quiet logs, the scene's layers, and the match seed locked.
inline void Prepare(int seed) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Layers::Reload();
  LevelManager::LockRandomSeed(seed);
}

// What the game installs before its first scene: the match modules and the UI the scene's
// windows are made of (drawing aside, which needs GL).
inline void InstallModules(engine::Engine& engine) {
  InstallMatchModules(engine, /*openAudioDevice=*/false);
  engine::UiSystem::Install(engine);
}

// Loads GameMini on `engine` and runs one frame; null (and the benchmark told why) when the
// scene or its managers are missing.
inline LevelManager* StartScene(engine::Engine& engine, benchmark::State& state, float frame) {
  InstallModules(engine);
  GameSave::Data() = GameSave::SaveData();
  if (!engine::SceneManager::LoadSceneImmediate("GameMini")) {
    state.SkipWithError("GameMini did not load");
    return nullptr;
  }
  engine.Tick(frame);
  if (!LevelManager::Instance() || !AgentManager::Instance()) {
    state.SkipWithError("GameMini has no LevelManager or AgentManager");
    return nullptr;
  }
  return LevelManager::Instance();
}

}  // namespace matchbench
