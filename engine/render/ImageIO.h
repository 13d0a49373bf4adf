#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decodes a PNG (or any format stb_image reads) to RGBA bytes, bottom row first; empty on failure,
/// with the reason in `error`.
std::vector<uint8_t> ReadImageRgba(const std::string& file, int& width, int& height, std::string& error);
/// Reads only the size of an image file; false when it is not an image stb_image reads, with the
/// reason in `error`.
bool ReadImageSize(const std::string& file, int& width, int& height, std::string& error);
/// The next smaller mipmap level of RGBA bytes: max(1, width / 2) by max(1, height / 2), each
/// pixel filtered from the level above as a GPU blit filters it (a 2x2 mean where sizes are even).
std::vector<uint8_t> HalveRgba(const std::vector<uint8_t>& rgba, int width, int height);
/// Writes RGBA bytes (bottom row first, as GL reads them) as a PNG; false when the file cannot be written.
bool WritePngRgba(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
