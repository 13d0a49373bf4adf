// tagalong_atlaspack: packs the rasterised frames of one atlas into a PNG sheet and a JSON
// frame table. Slice borders, pivots and sheet options come from the art manifest.
#include <stb_image.h>
#include <stb_image_write.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/art/atlas_pack.h"

namespace art = tagalong::art;
using nlohmann::json;

namespace {

// Four channels are requested whatever the PNG holds, so each pixel is four bytes and the copy
// length can come from the Image, while n gets the file's own channel count and goes unused.
art::Image loadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) throw std::runtime_error("cannot read " + path + ": " + stbi_failure_reason());
  art::Image img(w, h);
  std::copy_n(data, img.rgba.size(), img.rgba.begin());
  stbi_image_free(data);
  return img;
}

// A key that is absent leaves the FrameMeta default in place. The image is needed because a border
// can only be checked against the frame's real size.
art::FrameMeta readMeta(const json& entry, const std::string& key, const art::Image& img) {
  art::FrameMeta meta;
  if (entry.contains("border")) {
    auto b = entry.at("border").get<std::array<int, 4>>();
    const auto [left, bottom, right, top] = b;
    // Borders may meet but not overlap: on a frame 64 px wide, left 32 with right 32 passes, while
    // 33 with 32 makes 65 and throws.
    if (left < 0 || bottom < 0 || right < 0 || top < 0 || left + right > img.width || bottom + top > img.height) {
      throw std::runtime_error(key + ": border [" + std::to_string(left) + ", " + std::to_string(bottom) + ", " +
                               std::to_string(right) + ", " + std::to_string(top) + "] does not fit a " +
                               std::to_string(img.width) + "x" + std::to_string(img.height) + " frame");
    }
    meta.border = b;
  }
  if (entry.contains("pivot")) meta.pivot = entry.at("pivot").get<std::array<double, 2>>();
  return meta;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Packs one UI atlas"};
  std::string atlas, manifestPath, pngPath, jsonPath;
  std::vector<std::string> frameArgs;
  app.add_option("--atlas", atlas, "Atlas name, as in the manifest")->required();
  app.add_option("--manifest", manifestPath, "Art manifest (JSON)")->required();
  app.add_option("--png", pngPath, "Output sheet")->required();
  app.add_option("--json", jsonPath, "Output frame table")->required();
  app.add_option("frames", frameArgs, "name=path.png for each frame")->required();
  // On a bad command line or --help this returns from main with the parser's own exit code, before
  // any file is opened.
  CLI11_PARSE(app, argc, argv);

  try {
    std::ifstream mf(manifestPath);
    if (!mf) throw std::runtime_error("cannot open manifest " + manifestPath);
    const json manifest = json::parse(mf);
    // An atlas the manifest does not mention yields an empty object, so every option below keeps
    // the default that PackOptions gives it.
    const json atlasCfg = manifest.value("atlases", json::object()).value(atlas, json::object());
    const json frameCfg = manifest.value("frames", json::object());

    art::PackOptions options;
    options.padding = atlasCfg.value("padding", options.padding);
    options.powerOfTwo = atlasCfg.value("power_of_two", options.powerOfTwo);
    options.maxSize = atlasCfg.value("max_size", options.maxSize);

    // The map sorts frames by name, so the order of the arguments does not affect the order handed
    // to the packer.
    std::map<std::string, art::Image> images;
    for (const std::string& arg : frameArgs) {
      // Only the first equals sign splits, so "icon=a=b.png" is frame "icon" from "a=b.png". An
      // empty name is refused.
      const auto eq = arg.find('=');
      if (eq == std::string::npos || eq == 0) throw std::runtime_error("bad frame argument " + arg);
      const std::string name = arg.substr(0, eq);
      if (!images.emplace(name, loadPng(arg.substr(eq + 1))).second) {
        throw std::runtime_error("frame " + name + " given twice");
      }
    }
    // A manifest entry with no source is almost always a renamed or misspelt SVG.
    const std::string prefix = atlas + "/";
    // The slash in the prefix keeps atlas "ui" from claiming keys of "ui2". The reverse case, a
    // frame with no manifest entry, is allowed and gets default metadata below.
    for (const auto& [key, entry] : frameCfg.items()) {
      if (key.rfind(prefix, 0) == 0 && !images.count(key.substr(prefix.size()))) {
        throw std::runtime_error("manifest lists " + key + " but no such frame was given");
      }
    }

    std::vector<art::PackItem> items;
    // The pixels are changed in place, so this has to come before compose, which reads the same
    // images.
    for (auto& [name, img] : images) {
      art::bleedTransparentColour(img, 8);
      items.push_back({name, img.width, img.height});
    }
    const auto layout = art::pack(items, options);
    if (!layout) {
      throw std::runtime_error("frames of " + atlas + " do not fit in " + std::to_string(options.maxSize) + " px");
    }

    // Both lists run parallel to layout->placements: entry i belongs to placement i. Looking
    // images up by name means the packer may return them in another order. The pointers stay valid
    // because the map is not changed after this point.
    std::vector<const art::Image*> byPlacement;
    std::vector<art::FrameMeta> meta;
    for (const art::Placement& p : layout->placements) {
      const art::Image& img = images.at(p.name);
      byPlacement.push_back(&img);
      const std::string key = prefix + p.name;
      meta.push_back(frameCfg.contains(key) ? readMeta(frameCfg.at(key), key, img) : art::FrameMeta{});
    }
    const art::Image sheet = art::compose(*layout, byPlacement, options.padding);
    if (!stbi_write_png(pngPath.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4)) {
      throw std::runtime_error("cannot write " + pngPath);
    }
    // The frame table names the sheet without its directory: "out/ui.png" becomes "ui.png". With
    // no slash, npos + 1 wraps to 0 and the whole string is kept.
    const std::string imageFile = pngPath.substr(pngPath.find_last_of('/') + 1);
    std::ofstream out(jsonPath);
    out << art::describe(*layout, imageFile, meta).dump(2) << '\n';
    // One check after the write also covers a failed open, since a stream that did not open
    // ignores output and stays failed. The sheet is already on disk by then.
    if (!out) throw std::runtime_error("cannot write " + jsonPath);
    std::cout << atlas << ": " << layout->placements.size() << " frames in " << sheet.width << "x" << sheet.height
              << '\n';
  } catch (const std::exception& e) {
    std::cerr << "tagalong_atlaspack: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
