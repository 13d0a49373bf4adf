// Component types register from their modules' lists, not by themselves: a type left out of its
// list loads as "unknown component type" and its hooks never run. These catch that before a player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Core.h"

namespace fs = std::filesystem;

namespace {

// Both tests scan below this folder and report paths relative to it.
const fs::path kSource = TAGALONG_SOURCE_DIR;

// An unreadable file comes back as an empty string, which adds no types in either test.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every "type" of an entry of a "components" list, wherever it is nested.
void CollectComponentTypes(const engine::Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (auto it = j.find("components"); it != j.end() && it->is_array())
      for (const auto& c : *it)
        if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
    // The walk enters every value, the components lists just handled included, so types inside
    // nested children or component properties are found too.
    for (const auto& [k, v] : j.items()) CollectComponentTypes(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectComponentTypes(v, out);
  }
}

// One line for each type the registry doesn't know, with the file that names it. An empty result
// means all are registered, so the tests compare it with "".
std::string Missing(const std::map<std::string, std::string>& typesAndWhere) {
  std::string missing;
  for (const auto& [type, where] : typesAndWhere)
    if (!engine::TypeRegistry::Find(type)) missing += "\n  " + type + " (" + where + ")";
  return missing;
}

}  // namespace

TEST(ComponentRegistration, EveryTypeNamedInTheContentIsRegistered) {
  engine::Engine e;                          // registers the core's own types
  std::map<std::string, std::string> named;  // type -> first file naming it
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets")) {
    if (entry.path().extension() != ".json") continue;
    // With exceptions off, text that doesn't parse becomes a discarded value, neither object nor
    // array, so the walk below takes nothing from it.
    engine::Json j = engine::Json::parse(ReadFile(entry.path()), nullptr, /*allow_exceptions=*/false);
    std::set<std::string> types;
    CollectComponentTypes(j, types);
    for (const auto& t : types) named.emplace(t, fs::relative(entry.path(), kSource).string());
  }
  // Without a lower bound, a scan that found nothing would have nothing missing and pass.
  ASSERT_GT(named.size(), 30u) << "the content names too few component types: is the assets folder there?";
  EXPECT_EQ(Missing(named), "") << "\nadd ENGINE_REGISTER_COMPONENT(T) to the list of T's module "
                                   "(engine/<module>/<Module>Components.cpp or game/GameComponents.cpp)";
}

// Compares the source text with the registry, so it also catches a type that no content file uses
// yet.
TEST(ComponentRegistration, EveryDefinedTypeIsInItsModulesList) {
  engine::Engine e;
  // Anchored to the line start, so an indented, commented or #define line doesn't count.
  // ENGINE_COMPONENT(BoxCollider) would give "BoxCollider".
  const std::regex defined(R"(^ENGINE_COMPONENT\((\w+))");
  std::map<std::string, std::string> types;
  for (const char* dir : {"engine", "game"})
    for (const auto& entry : fs::recursive_directory_iterator(kSource / dir)) {
      if (entry.path().extension() != ".cpp") continue;
      std::istringstream lines(ReadFile(entry.path()));
      // Matching goes line by line, so the macro's name and the type must stand on the same line.
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, defined))
          types.emplace(m[1].str(), fs::relative(entry.path(), kSource).string());
      }
    }
  // As above, this keeps an empty scan from passing.
  ASSERT_GT(types.size(), 80u) << "found too few ENGINE_COMPONENT lines: is the source folder there?";
  EXPECT_EQ(Missing(types), "") << "\nadd ENGINE_REGISTER_COMPONENT(T) to the list of T's module "
                                   "(engine/<module>/<Module>Components.cpp or game/GameComponents.cpp)";
}
