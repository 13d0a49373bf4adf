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
  if (pending_) Log::Warning("scene load of {} replaces one already queued this frame", name);
  pending_ = true;
  e->AtEndOfFrame([name] {
    pending_ = false;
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
  int handle = e->ResetScene();
  const auto& list = BuildList();
  auto it = std::find(list.begin(), list.end(), name);
  active_ = Scene{name, it == list.end() ? -1 : static_cast<int>(it - list.begin()), handle, false};
  SceneLoader::LoadScene(*json, "scenes/" + name + ".json", handle);
  active_.isLoaded = true;
  auto listeners = loaded_;
  for (auto& fn : listeners) fn(active_);
  return true;
}

void SceneManager::AddSceneLoaded(std::function<void(const Scene&)> fn) { loaded_.push_back(std::move(fn)); }

void SceneManager::Reset() {
  active_ = {};
  loaded_.clear();
  pending_ = false;
}

}  // namespace engine
