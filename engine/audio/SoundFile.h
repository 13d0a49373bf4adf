#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What a sound file holds, read from the file alone (no audio device needed).
struct SoundInfo {
  int frequency = 0;  // Hz
  int channels = 0;
  double seconds = 0;  // playing time
};

/// Reads the format and playing time of a WAV or Ogg (Vorbis or Opus) file's bytes; on failure
/// returns nothing and says why in `error`.
std::optional<SoundInfo> ReadSoundInfo(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine
