#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path& RootRef() {
  static fs::path root = TAGALONG_DEFAULT_ASSETS;
  return root;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
  RootRef() = root;
  ClearCache();
}

const fs::path& Resources::Root() { return RootRef(); }

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty()) return false;
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return path.find('\0') == std::string::npos;
}

std::optional<fs::path> Resources::Resolve(const std::string& path, std::initializer_list<const char*> extensions) {
  if (!IsSafePath(path)) {
    Log::Error("refused resource path outside the assets folder: {}", path);
    return std::nullopt;
  }
  for (const char* ext : extensions) {
    fs::path candidate = Root() / (path + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void Resources::ReportMissing(const std::string& kind, const std::string& path) {
  Log::WarningOnce("missing:" + kind + ":" + path, "missing " + kind + ": " + path);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = Resolve(path, {"", ".txt", ".json", ".tsv"});
  if (!file) {
    if (IsSafePath(path)) ReportMissing("text", path);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
  auto file = Resolve(path, {".json", ""});
  if (!file) {
    if (IsSafePath(path)) ReportMissing("json", path);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded()) {
    Log::Error("{}: not valid JSON", file->string());
    return std::nullopt;
  }
  return j;
}

GameObject* Resources::LoadPrefab(const std::string& path) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) {
    if (GameObject* go = it->second.get()) return go;
  }
  auto j = LoadJson(path);
  if (!j) return nullptr;
  GameObject* root = SceneLoader::LoadTemplate(*j, path);
  prefabs_[path] = root;
  return root;
}

void Resources::ClearCache() { prefabs_.clear(); }

}  // namespace engine
