// tagalong_citygen: writes the match scene's city.
//
// Regenerate the committed scene with one command:
//     cmake --build <build dir> --target citygen
// which runs
//     tagalong_citygen --assets assets --base assets/scenes/src/GameMini.base.json
//                      --out assets/scenes/GameMini.json
// The tool lays out the island city (streets, crossings, car markers, buildings, shore, sea,
// edge walls, ground, ring root) from a fixed seed, loads it into an engine with the physics world, builds
// the road graph with PathManager::GeneratePath (real raycasts), checks that graph against the
// street plan, and writes the scene: the hand-written parts of the base file first, the city
// after them. With --collect-base and --collect-out it also writes the collection city's scene:
// the same buildings by number, and a second, smaller city. The normal build never runs it; its
// output is committed data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/Core.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityScene.h"
#include "tools/citygen/CollectScene.h"

namespace {

int Usage() {
  std::cerr << "usage: tagalong_citygen --assets DIR --base FILE --out FILE [--collect-base FILE --collect-out FILE]\n";
  return 2;
}

bool ReadScene(const std::string& path, engine::OrderedJson& out) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "citygen: cannot read " << path << "\n";
    return false;
  }
  try {
    out = engine::OrderedJson::parse(file);
  } catch (const std::exception& e) {
    std::cerr << "citygen: " << path << ": " << e.what() << "\n";
    return false;
  }
  if (!out.is_object() || !out.contains("objects") || !out["objects"].is_array()) {
    std::cerr << "citygen: " << path << " needs an \"objects\" array\n";
    return false;
  }
  return true;
}

// Written beside the target and renamed over it, so a failed write leaves the old scene whole.
bool WriteScene(const std::string& text, const std::string& outPath) {
  const std::filesystem::path out(outPath), tmp(outPath + ".tmp");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.flush()) {
      std::cerr << "citygen: cannot write " << tmp << "\n";
      return false;
    }
  }
  std::filesystem::rename(tmp, out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, basePath, outPath, collectBasePath, collectOutPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--assets")
      assets = argv[i + 1];
    else if (flag == "--base")
      basePath = argv[i + 1];
    else if (flag == "--out")
      outPath = argv[i + 1];
    else if (flag == "--collect-base")
      collectBasePath = argv[i + 1];
    else if (flag == "--collect-out")
      collectOutPath = argv[i + 1];
    else
      return Usage();
  }
  if (assets.empty() || basePath.empty() || outPath.empty() || argc % 2 == 0) return Usage();
  if (collectBasePath.empty() != collectOutPath.empty()) return Usage();

  // Layer names come from the committed project settings.
  engine::Resources::SetRoot(assets);
  engine::Layers::Reload();

  engine::OrderedJson base;
  if (!ReadScene(basePath, base)) return 1;

  const citygen::CityConfig config;
  const citygen::CityLayout city = citygen::GenerateCity(config);
  engine::OrderedJson saved;
  std::string error;
  if (!citygen::BuildCityScene(city, config, saved, error)) {
    std::cerr << "citygen: " << error << "\n";
    return 1;
  }
  const std::string text = citygen::SceneText(citygen::MergeScenes(base, saved));

  if (!WriteScene(text, outPath)) return 1;

  int leaderStarts = 0, edges = 0, coastEnds = 0;
  for (const auto& x : city.crossings) {
    int count = 0;
    for (int n : x.neighbours) count += n >= 0;
    leaderStarts += count >= 3 && x.allowPlayerGenerate;
    edges += x.edgePoint;
    coastEnds += x.coastEnd;
  }
  std::printf(
      "citygen: %zu crossings (%d leader starts, %d at the edge, %d roads into the sea), %zu car markers, "
      "%zu buildings -> %s\n",
      city.crossings.size(), leaderStarts, edges, coastEnds, city.carMarkers.size(), city.buildings.size(),
      outPath.c_str());

  if (collectOutPath.empty()) return 0;
  engine::OrderedJson collectBase, secondSaved, collect;
  if (!ReadScene(collectBasePath, collectBase)) return 1;
  const citygen::CityConfig secondConfig = citygen::SecondCityConfig();
  const citygen::CityLayout second = citygen::GenerateCity(secondConfig);
  if (!citygen::BuildCityScene(second, secondConfig, secondSaved, error) ||
      !citygen::BuildCollectScene(collectBase, saved, secondSaved, collect, error)) {
    std::cerr << "citygen: " << error << "\n";
    return 1;
  }
  if (!WriteScene(citygen::SceneText(collect), collectOutPath)) return 1;
  std::printf("citygen: collection city with %zu buildings and a locked second city of %zu -> %s\n",
              city.buildings.size(), second.buildings.size(), collectOutPath.c_str());
  return 0;
}
