/*
 * Replaces the running scene with one read from JSON. LoadScene only queues the work for the end
 * of the frame; LoadSceneImmediate then reads the file, resets the engine's scene, tells the
 * loading listeners, has SceneLoader build the objects and tells the loaded listeners. The active
 * scene, listeners and pending flag live in the engine's state.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"

namespace engine {

const std::vector<std::string>& SceneManager::BuildList() {
  static const std::vector<std::string> list = {"GameMini", "GameCollect"};
  return list;
}

void SceneManager::LoadScene(const std::string& name) {
  Engine* e = Engine::Get();
  if (!e) return;
  if (e->sceneState().pending) Log::Warning("scene load of {} replaces one already queued this frame", name);
  e->sceneState().pending = true;
  e->AtEndOfFrame([e, name] {
    e->sceneState().pending = false;
    LoadSceneImmediate(name);
  });
}

void SceneManager::LoadScene(int buildIndex) {
  const auto& list = BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("no scene with build index {}", buildIndex);
    return;
  }
  LoadScene(list[buildIndex]);
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
  Engine* e = Engine::Get();
  if (!e) return false;
  auto json = Resources::LoadJson("scenes/" + name);
  if (!json) {
    Log::Error("scene {} could not be loaded; the current scene stays", name);
    return false;
  }
  // Comes after the file has been read, so a failed load leaves the current scene untouched.
  int handle = e->ResetScene();
  SceneManagerState& state = e->sceneState();
  // Iterates over a copy, since a listener may add another and reallocate the vector.
  auto loading = state.loading;
  for (auto& fn : loading) fn(name);
  const auto& list = BuildList();
  auto it = std::find(list.begin(), list.end(), name);
  // Set before the build, so objects waking in it already see the new scene, with isLoaded still
  // false. GameCollect gets index 1; a scene outside the build list gets -1.
  state.active = Scene{name, it == list.end() ? -1 : static_cast<int>(it - list.begin()), handle, false};
  SceneLoader::LoadScene(*json, "scenes/" + name + ".json", handle);
  state.active.isLoaded = true;
  auto listeners = state.loaded;
  for (auto& fn : listeners) fn(state.active);
  return true;
}

Scene SceneManager::GetActiveScene() {
  Engine* e = Engine::Get();
  return e ? e->sceneState().active : Scene{};
}

void SceneManager::AddSceneLoaded(std::function<void(const Scene&)> fn) {
  if (Engine* e = Engine::Get()) e->sceneState().loaded.push_back(std::move(fn));
}

void SceneManager::AddSceneLoading(std::function<void(const std::string&)> fn) {
  if (Engine* e = Engine::Get()) e->sceneState().loading.push_back(std::move(fn));
}

void SceneManager::Reset() {
  if (Engine* e = Engine::Get()) e->sceneState() = {};
}

}  // namespace engine
