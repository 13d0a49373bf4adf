#include "app/Launch.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/commands/CommandRegistry.h"

namespace tagalong {
using namespace engine;
namespace fs = std::filesystem;

void AddLaunchFlags(CLI::App& cli, LaunchOptions& o) {
  cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
  cli.add_option("--frame-dt", o.frameDt, "Seconds per frame in headless runs (default 1/60)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", o.saveDir, "Folder for the preferences file");
  cli.add_option("--assets", o.assetsDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
  cli.add_option("--engine-seed", o.engineSeed, "Seed of the engine's random source for visual choices");
  cli.add_option("--exec", o.exec, "Console command to run before the first frame (repeatable)")->take_all();
  cli.add_option("--quit-after", o.quitAfter, "Stop after this many simulated seconds");
  cli.add_option("--scene", o.scene, "Scene to start in (default GameMini)");
  cli.add_option("--log-file", o.logFile, "Also write the log to this file");
}

namespace {

fs::path PrefsPath(const LaunchOptions& o) {
  if (!o.saveDir.empty()) return fs::path(o.saveDir) / "prefs.json";
  const char* home = std::getenv("XDG_DATA_HOME");
  fs::path base = home && *home ? fs::path(home) : fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".local/share";
  return base / "Tagalong" / "prefs.json";
}

bool ShouldStop(const LaunchOptions& o, const Engine& e) {
  if (e.quitRequested) return true;
  return o.quitAfter >= 0 && Time::unscaledTime + 1e-9 >= o.quitAfter;
}

}  // namespace

int Run(const LaunchOptions& o) {
  if (!o.logFile.empty()) Log::AddFileSink(o.logFile);
  if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
  Engine engine;
  Random::InitState(o.engineSeed.value_or(1));
  Prefs::Open(PrefsPath(o));
  RegisterBuiltinCommands();

  if (!SceneManager::LoadSceneImmediate(o.scene)) Log::Error("starting without a scene");
  for (const auto& line : o.exec) {
    CommandResult r = Commands::Execute(line);
    if (!r.output.empty()) std::printf("%s\n", r.output.c_str());
  }
  std::fflush(stdout);

  // Headless runs advance real time by the fixed frame time too, so a run repeats exactly.
  while (!ShouldStop(o, engine)) engine.Tick(o.frameDt);
  Log::Info("exiting after {} frames, {:.2f} s simulated", Time::frameCount, Time::unscaledTime);
  return 0;
}

}  // namespace tagalong
