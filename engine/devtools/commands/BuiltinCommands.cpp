/*
 * Fills the command table with the engine's own console commands. Their handlers change engine
 * state, such as the time scale, or return text for the console.
 */
#include "engine/devtools/commands/BuiltinCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/devtools/commands/CommandRegistry.h"

namespace engine {

void RegisterBuiltinCommands() {
  Commands::Register("help", "Lists every command with its arguments", []() {
    std::string out = "commands:";
    for (const auto* e : Commands::All()) out += "\n  " + e->usage + " - " + e->help;
    return out;
  });
  Commands::Register("quit", "Ends the program after this frame", []() {
    if (Engine* e = Engine::Get()) e->quitRequested = true;
  });
  Commands::Register("timescale", "Sets the game clock's speed (1 = normal)", [](float scale) {
    if (scale < 0) return std::string("timescale must be 0 or more");
    // Clamped, not refused: 250 logs the warning and runs at 100. The argument parser has already
    // turned away infinity and NaN.
    if (scale > kMaxTimeScale) {
      Log::Warning("timescale {} is more than the clock can step; using {}", scale, kMaxTimeScale);
      scale = kMaxTimeScale;
    }
    Time::timeScale = scale;
    return "timescale " + std::to_string(scale);
  });
  Commands::Register("scene", "Loads a scene by name at the end of the frame",
                     [](std::string name) { SceneManager::LoadScene(name); });
  // Only returns the text; Execute does the logging. More than one word needs quotes, as the
  // handler takes a single argument.
  Commands::Register("echo", "Writes its text to the log", [](std::string text) { return text; });
}

}  // namespace engine
