#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/HeadlessMatchRunner.h"
#include "game/flow/MatchModules.h"

// An engine set up as a headless launch sets one up: a save folder of its own, the shipped
// assets, fresh save data and event bus, the match modules. Torn down so the next session in the
// process starts as clean as a new process would, as far as the game's own state goes.
class HeadlessSession {
 public:
  HeadlessSession(const std::string& name, uint64_t engineSeed)
      : dir_(std::filesystem::path(::testing::TempDir()) / ("tagalong-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetRoot(TAGALONG_TEST_ASSETS);
    engine::Layers::Reload();
    engine::Prefs::Open(dir_ / "prefs.json");
    engine::Prefs::DeleteAll();
    GameSave::Destroy();
    QorEvents::GlobalEvent::Dispose();
    GameManager::hasInited = false;
    engine::Input::Reset();  // a pointer still held by the last session would read as held here
    engine_.emplace();
    engine::Random::InitState(engineSeed);
    InstallMatchModules(*engine_, /*openAudioDevice=*/false);
    engine::UiSystem::Install(*engine_);  // the automatic player presses the windows' buttons
  }

  ~HeadlessSession() {
    engine_.reset();
    QorEvents::GlobalEvent::Dispose();
    engine::Resources::ClearCache();
    std::filesystem::remove_all(dir_);
  }

  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // One frame as the launcher's loop runs it: the input that arrived, the engine, the match runner.
  void Frame(HeadlessMatchRunner& runner, float frameSeconds = 1.0f / 60.0f) {
    engine::Input::BeginFrame();
    engine_->Tick(frameSeconds);
    runner.AfterFrame();
  }

 private:
  std::filesystem::path dir_;
  std::optional<engine::Engine> engine_;

 public:
  engine::Engine& engine() { return *engine_; }
};
