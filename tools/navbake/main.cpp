// tagalong_navbake: voxelises the navigation mesh of each scene once, at build time, and writes
// its tiles where launches look for them (<assets>/nav/<Scene>.navtiles), so that starting the
// game and going back to the home screen never voxelise.
//
//     tagalong_navbake --assets DIR SCENE...
//
// Each scene is loaded as a headless launch loads it (the match's modules and the UI, a throwaway save folder), so its
// content key is the one a launch computes. A scene without walkable ground is skipped; a scene
// that fails to load fails the tool.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTileFile.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameSave.h"
#include "game/flow/MatchModules.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

int Usage() {
  std::cerr << "usage: tagalong_navbake --assets DIR SCENE...\n";
  return 2;
}

// Loads `scene` in a fresh engine and writes its baked tiles; false when the scene fails.
bool Bake(const std::string& scene) {
  Engine engine;
  Random::InitState(1);
  InstallMatchModules(engine, /*openAudioDevice=*/false);
  UiSystem::Install(engine);
  GameSave::Data() = GameSave::SaveData();
  NavSystem* nav = NavSystem::Get();
  if (!SceneManager::LoadSceneImmediate(scene)) {
    std::cerr << "navbake: scene " << scene << " did not load\n";
    return false;
  }
  bool ok = true;
  if (!nav || !nav->hasMesh()) {
    std::cout << "navbake: " << scene << " has no walkable ground; nothing baked\n";
  } else {
    const fs::path file = NavTileFile::PathFor(scene);
    std::string error;
    ok = nav->WriteBakedTiles(file, error);
    if (ok)
      std::cout << "navbake: " << scene << ": " << nav->polygonCount() << " polygons, " << file.string() << "\n";
    else
      std::cerr << "navbake: " << scene << ": " << error << "\n";
  }
  Resources::ClearCache();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (!arg.empty() && arg[0] == '-')
      return Usage();
    else
      scenes.push_back(arg);
  }
  if (assets.empty() || scenes.empty()) return Usage();

  Resources::SetRoot(assets);
  Layers::Reload();
  Log::SetStderrLevel(LogLevel::Error);
  std::string saveDir = (fs::temp_directory_path() / "tagalong-navbake-XXXXXX").string();
  if (!::mkdtemp(saveDir.data())) {
    std::cerr << "navbake: no temporary save folder could be made\n";
    return 1;
  }
  Device::SetPersistentDataPath(saveDir);
  Prefs::Open(fs::path(saveDir) / "prefs.json");

  bool ok = true;
  for (const std::string& scene : scenes) ok = Bake(scene) && ok;
  std::error_code ignored;
  fs::remove_all(saveDir, ignored);
  return ok ? 0 : 1;
}
