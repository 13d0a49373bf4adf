#pragma once
#include <optional>
#include <string>

namespace engine {

/// Facts about the machine the game runs on.
class Device {
 public:
  /// The product name of the machine ("Desktop" when it does not say).
  static std::string modelName();
  /// Replaces the model name until cleared with nullopt.
  static void SetModelNameForTests(std::optional<std::string> name);

  /// The user's first preferred language as a tag: "en", "zh-CN", "pt-BR" ("en" when unknown).
  static std::string systemLanguage();
  /// A language tag from a locale's language and country parts ("zh", "cn" -> "zh-CN").
  static std::string LanguageTag(const std::string& language, const std::string& country);

  /// The folder for the player's data, ending in a separator; created if needed.
  static std::string persistentDataPath();
  /// Overrides the data folder (--save-dir); "" goes back to the platform's folder.
  static void SetPersistentDataPath(const std::string& path);

  /// The platform's name ("Linux", "Windows", "Android", ...).
  static std::string platform();

 private:
  static inline std::optional<std::string> modelOverride_;
  static inline std::string dataPathOverride_;
};

}  // namespace engine
