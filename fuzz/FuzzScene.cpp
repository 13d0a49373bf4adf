// Scene and template files: any JSON must build (or refuse) without a crash, a hang or a leak,
// and the engine must tear down what was built.
#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    Log::MuteStderr();
    RegisterPhysicsComponents();               // our templates carry bodies and colliders
    Resources::SetRoot(TAGALONG_FUZZ_ASSETS);  // templates named by the input load from our content
    Layers::Reload();
    return true;
  }();
  (void)ready;
  Json file = Json::parse(data, data + size, nullptr, false);
  if (file.is_discarded()) return 0;
  {
    Engine engine;
    // The length picks the entry point, so both see every shape of input.
    if (size % 2 == 0)
      SceneLoader::LoadScene(file, "fuzz.json", engine.activeSceneHandle());
    else
      SceneLoader::LoadTemplate(file, "fuzz.json");
  }
  Resources::ClearCache();
  return 0;
}
