#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// Key → int, float or string preferences in one JSON file. Writes are atomic (temporary file,
/// flush, rename). A file that does not parse is moved aside as "<name>.corrupt-<time>"; a file
/// that cannot be read (no permission) is left alone and this run saves nothing over it. Numbers
/// beyond an int or a float are clamped on load; non-finite floats are never stored.
class Prefs {
 public:
  /// Reads the file at `path` (missing is fine: empty preferences).
  static void Open(const std::filesystem::path& path);
  static const std::filesystem::path& Path() { return path_; }

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes the file now; false (and a log line) when it could not be written.
  static bool Save();

 private:
  using Value = std::variant<int, float, std::string>;
  static void Changed();
  static inline std::filesystem::path path_;
  static inline std::map<std::string, Value> values_;
};

}  // namespace engine
