// The developer console: any typed line must either run a command or print its usage; typed
// arguments must convert only when the whole word is a value of the type.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/commands/CommandRegistry.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    Log::MuteStderr();
    RegisterBuiltinCommands();
    Commands::Unregister("scene");  // would load content; the parser is what is fuzzed
    Commands::Unregister("quit");
    Commands::Register("ints", "", [](int a, int b) { return std::to_string(a + 0LL + b); });
    Commands::Register("numbers", "", [](float f, double d) {
      if (!std::isfinite(f) || !std::isfinite(d)) std::abort();
      return std::to_string(f) + std::to_string(d);
    });
    Commands::Register("flags", "", [](bool a, std::string s) { return a ? s : std::string(); });
    return true;
  }();
  (void)ready;
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const std::string& w : Commands::Tokenize(line)) {
    if (auto f = Commands::Parse<float>(w); f && !std::isfinite(*f)) std::abort();
    if (auto d = Commands::Parse<double>(w); d && !std::isfinite(*d)) std::abort();
    Commands::Parse<int>(w);
  }
  Commands::Execute(line);
  if (!std::isfinite(Time::timeScale) || Time::timeScale < 0) std::abort();
  return 0;
}
