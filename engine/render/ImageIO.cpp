#include "engine/render/ImageIO.h"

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
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &n, 4);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    width = height = 0;
    return {};
  }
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

bool WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  std::error_code ec;
  const auto dir = std::filesystem::path(file).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
