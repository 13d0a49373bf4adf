#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The loaded scene as game code sees it.
struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool isLoaded = false;
};

/// What the scene manager keeps for one engine: the active scene and who hears of loads. The engine
/// owns it, so listeners never outlive the engine they were added to.
struct SceneManagerState {
  Scene active;
  std::vector<std::function<void(const Scene&)>> loaded;
  std::vector<std::function<void(const std::string&)>> loading;
  bool pending = false;
};

/// Loads scenes by name or build index from "scenes/<name>.json". A load happens at the end of
/// the frame: every object not kept with DontDestroyOnLoad is destroyed, then the file is built.
class SceneManager {
 public:
  /// The scenes of the build, in index order.
  static const std::vector<std::string>& BuildList();
  /// Queues a load of the named scene (any file under scenes/, developer scenes included).
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  /// Loads now (start-up and tests; never from inside a hook).
  static bool LoadSceneImmediate(const std::string& name);
  static Scene GetActiveScene();
  /// Called after every load with the new scene (navigation builds its mesh here).
  static void AddSceneLoaded(std::function<void(const Scene&)> fn);
  /// Called at every load once the old scene is destroyed, before the new one is built, with its name.
  static void AddSceneLoading(std::function<void(const std::string&)> fn);
  /// Forget listeners and the active scene of the running engine.
  static void Reset();
};

}  // namespace engine
