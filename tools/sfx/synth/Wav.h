#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

/// The bytes of a 16-bit PCM mono WAV file at kSampleRate holding `buffer`, each sample
/// rounded to the nearest step and clamped to full scale.
std::vector<std::uint8_t> EncodeWav(const Buffer& buffer);

/// Writes EncodeWav(buffer) to `path`, creating its folders; on failure returns false and says
/// why in `error`.
bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error);

}  // namespace tagalong::sfx
