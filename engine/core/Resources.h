#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;

/// Content by path under the assets root ("prefabs/Follower", "audio/se/btn_click").
/// A missing resource gives null and one log line naming the path; a path that would leave the
/// assets root is refused.
class Resources {
 public:
  /// The folder everything is read from (the build tree's assets unless overridden).
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  /// The file for `path` with the first of `extensions` that exists ("" = as given), or nothing.
  static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                      std::initializer_list<const char*> extensions = {""});
  /// True when `path` stays inside the root (no absolute paths, no "..").
  static bool IsSafePath(const std::string& path);

  /// A text asset (".txt", ".json", ".tsv" or as given). Bytes that are not UTF-8 become U+FFFD
  /// with one log line naming the file.
  static std::optional<std::string> LoadText(const std::string& path);
  /// A JSON asset; a parse error is logged with the file name.
  static std::optional<Json> LoadJson(const std::string& path);
  /// A template (prefab) hierarchy, loaded once; it is never live, only copied.
  static GameObject* LoadPrefab(const std::string& path);

  /// Logs "missing resource: <path>" once per path.
  static void ReportMissing(const std::string& kind, const std::string& path);
  /// Drops cached templates (the engine that held them is gone).
  static void ClearCache();

 private:
  static inline std::map<std::string, Ref<GameObject>> prefabs_;
};

}  // namespace engine
