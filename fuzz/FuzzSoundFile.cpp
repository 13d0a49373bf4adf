// Sound files: any bytes must give a format or a reason, never a crash, and a format that is
// given must make sense to the mixer.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  auto info = engine::ReadSoundInfo(bytes, error);
  if (info && (info->frequency <= 0 || info->channels <= 0 || !std::isfinite(info->seconds) || info->seconds < 0))
    std::abort();
  if (!info && error.empty()) std::abort();
  return 0;
}
