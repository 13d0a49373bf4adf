/*
 * Moves pictures between disk and memory as tightly packed RGBA bytes, bottom row first, and
 * shrinks them one mipmap level at a time on the CPU. Loading and writing both flip the rows,
 * since stb puts the top row first, so a written picture reads back the same way up. Halving works
 * out the sample positions once per axis, then blends four source pixels into each result.
 */
#include "engine/render/ImageIO.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

// The codecs are compiled here, private to this file, so no other module's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::vector<uint8_t> ReadImageRgba(const std::string& file, int& width, int& height, std::string& error) {
  int n = 0;
  stbi_set_flip_vertically_on_load_thread(1);  // pictures decode on worker threads too
  // The 4 asks for RGBA whatever the file holds; n only receives the file's own channel count.
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &n, 4);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    width = height = 0;
    return {};
  }
  // The decoder allocated these pixels, so they are copied out before being handed back to it.
  std::vector<uint8_t> out(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return out;
}

bool ReadImageSize(const std::string& file, int& width, int& height, std::string& error) {
  int n = 0;
  if (stbi_info(file.c_str(), &width, &height, &n) && width > 0 && height > 0) return true;
  error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
  width = height = 0;
  return false;
}

namespace {

// Where a smaller level's texel centre samples the level above: the lower source texel and the
// weight of the one after it (clamped at the edge).
struct Tap {
  int first, second;
  float weight;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // Lines the two grids up by texel centres. From 4 to 2, i = 0 gives u = 0.5, an even mix of
    // texels 0 and 1. From 5 to 2 it gives 0.75, so texel 1 weighs 0.75, and i = 1 gives 3.25,
    // texels 3 and 4 with weight 0.25.
    const float u = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
    const float lower = std::floor(u);
    const int a = std::clamp(static_cast<int>(lower), 0, from - 1);
    taps[static_cast<size_t>(i)] = {a, std::min(a + 1, from - 1), std::clamp(u - lower, 0.0f, 1.0f)};
  }
  return taps;
}

}  // namespace

std::vector<uint8_t> HalveRgba(const std::vector<uint8_t>& rgba, int width, int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  // Bad sizes or too few bytes give a zeroed picture of the clamped size, not an empty one.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return out;
  const std::vector<Tap> cols = Taps(width, w), rows = Taps(height, h);
  auto at = [&](int x, int y, int c) { return static_cast<float>(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]); };
  for (int y = 0; y < h; ++y) {
    const Tap& r = rows[static_cast<size_t>(y)];
    for (int x = 0; x < w; ++x) {
      const Tap& k = cols[static_cast<size_t>(x)];
      for (int c = 0; c < 4; ++c) {
        const float top = at(k.first, r.first, c) + (at(k.second, r.first, c) - at(k.first, r.first, c)) * k.weight;
        const float bottom =
            at(k.first, r.second, c) + (at(k.second, r.second, c) - at(k.first, r.second, c)) * k.weight;
        // Adding 0.5 before the cast rounds to nearest: a blend of 11.75 is stored as 12.
        out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(top + (bottom - top) * r.weight + 0.5f);
      }
    }
  }
  return out;
}

bool WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  std::error_code ec;
  const auto dir = std::filesystem::path(file).parent_path();
  // An error here is not reported by itself; it shows when the write below cannot open its file.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
