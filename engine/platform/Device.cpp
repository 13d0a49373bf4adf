/*
 * Looks up facts about the host: its model, preferred language, data folder and platform name.
 * Model name and data folder check a static override before asking the system, so a value set by a
 * test or by the command line wins over it. The remaining lookups go to SDL, with a fixed fallback
 * for language and data folder.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Trim(std::string s) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
  // The reverse iterator's base() points just past the last non-space character, so " ab " becomes
  // "ab".
  s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
  return s;
}

std::string ReadModelName() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (in && std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty()) return line;
  }
  return "Desktop";
}

}  // namespace

std::string Device::modelName() {
  if (modelOverride_) return *modelOverride_;
  // Read once and kept. The override is tested first and never enters this cache, so clearing it
  // brings the real name back.
  static const std::string name = ReadModelName();
  return name;
}

void Device::SetModelNameForTests(std::optional<std::string> name) { modelOverride_ = std::move(name); }

// Each part is cut at its first foreign character: "PT" and "br" give "pt-BR", while "C.UTF-8"
// shrinks to "c" and ends up as "en".
std::string Device::LanguageTag(const std::string& language, const std::string& country) {
  std::string lang;
  for (char c : language) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;  // "en@euro", "C.UTF-8"
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The C and POSIX locales say nothing about the user's language.
  if (lang.empty() || lang == "c" || lang == "posix") return "en";
  std::string region;
  for (char c : country) {
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return region.empty() ? lang : lang + "-" + region;
}

std::string Device::systemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string tag = "en";
  // SDL ends the list with an entry whose language is null, so an empty list keeps "en".
  if (locales && locales[0].language)
    tag = LanguageTag(locales[0].language, locales[0].country ? locales[0].country : "");
  SDL_free(locales);
  return tag;
}

std::string Device::persistentDataPath() {
  if (!dataPathOverride_.empty()) {
    // With an error_code, a failed creation does not throw.
    std::error_code ec;
    std::filesystem::create_directories(dataPathOverride_, ec);
    std::string p = dataPathOverride_;
    if (p.back() != '/' && p.back() != '\\') p += '/';
    return p;
  }
  char* pref = SDL_GetPrefPath("Tagalong", "Tagalong");
  if (!pref) {
    Log::WarningOnce("pref-path",
                     std::string("no user data folder (") + SDL_GetError() + "); using the current folder");
    return "./";
  }
  std::string p = pref;
  SDL_free(pref);
  return p;
}

void Device::SetPersistentDataPath(const std::string& path) { dataPathOverride_ = path; }

std::string Device::platform() { return SDL_GetPlatform(); }

}  // namespace engine
