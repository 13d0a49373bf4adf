#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tagalong::art {

// Straight (non-premultiplied) RGBA8, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct PackOptions {
  int padding = 2;          // reserved on every side of a frame and filled by edge extrusion
  bool powerOfTwo = false;  // some GPUs and mip chains still want it
  int maxSize = 4096;
};

struct PackItem {
  std::string name;
  int width = 0;
  int height = 0;
};

struct Placement {
  std::string name;
  int x = 0;  // top-left of the frame's own pixels, padding excluded
  int y = 0;
  int width = 0;
  int height = 0;
};

struct PackResult {
  int width = 0;
  int height = 0;
  std::vector<Placement> placements;  // sorted by name
};

// Places every item without overlap, each with `padding` free pixels around it. The result
// depends only on the set of items, never on their order, so atlases diff cleanly.
std::optional<PackResult> pack(const std::vector<PackItem>& items, const PackOptions& options);

// Copies each frame to its place and extrudes its edge pixels into the padding, so bilinear
// sampling at a frame's border never picks up a neighbour.
Image compose(const PackResult& layout, const std::vector<const Image*>& imagesByPlacement, int padding);

// Gives fully transparent pixels the colour of their nearest visible neighbours; with straight
// alpha this keeps filtered edges from going dark, which matters for sprites tinted at run time.
void bleedTransparentColour(Image& image, int passes);

struct FrameMeta {
  std::optional<std::array<int, 4>> border;    // left, bottom, right, top in pixels
  std::optional<std::array<double, 2>> pivot;  // 0..1 from the frame's top-left
};

nlohmann::json describe(const PackResult& layout, const std::string& imageFile,
                        const std::vector<FrameMeta>& metaByPlacement);

}  // namespace tagalong::art
