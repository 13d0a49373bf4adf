#include "engine/audio/SoundFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int64_t Le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

// SDL allocates what the data chunk claims before reading it, so a few bytes claiming gigabytes
// would take the memory: the chunk must fit in the file.
bool WavDataFits(const std::vector<uint8_t>& b, std::string& error) {
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint64_t size = Le32(b.data() + at + 4);
    const uint64_t room = b.size() - (at + 8);
    if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (size <= room) return true;
      error = "WAV data chunk claims " + std::to_string(size) + " bytes; the file holds " + std::to_string(room);
      return false;
    }
    if (size > room) break;
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  error = "WAV file has no data chunk";
  return false;
}

std::optional<SoundInfo> ReadWav(const std::vector<uint8_t>& bytes, std::string& error) {
  if (!WavDataFits(bytes, error)) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  SDL_FreeWAV(buffer);
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  if (format.freq <= 0 || frameBytes <= 0) {
    error = "no samples";
    return std::nullopt;
  }
  return SoundInfo{format.freq, format.channels, static_cast<double>(length / frameBytes) / format.freq};
}

// Ogg: the first page carries the codec's identification header (rate, channels); the last
// page's granule position is the number of samples from the start.
std::optional<SoundInfo> ReadOgg(const std::vector<uint8_t>& b, std::string& error) {
  if (b.size() < 28 || b[4] != 0) {
    error = "truncated Ogg page";
    return std::nullopt;
  }
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
  if (b.size() < packet + 19) {
    error = "truncated Ogg header";
    return std::nullopt;
  }
  const uint8_t* p = b.data() + packet;
  SoundInfo info;
  int64_t skip = 0;
  if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
    info.channels = p[11];
    info.frequency = static_cast<int>(Le32(p + 12));
  } else if (std::memcmp(p, "OpusHead", 8) == 0) {
    info.channels = p[9];
    skip = Le16(p + 10);
    info.frequency = 48000;  // Opus granules always count 48 kHz samples
  } else {
    error = "Ogg stream is neither Vorbis nor Opus";
    return std::nullopt;
  }
  if (info.frequency <= 0 || info.channels <= 0) {
    error = "bad Ogg identification header";
    return std::nullopt;
  }
  for (size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(b.data() + i, "OggS", 4) != 0 || b[i + 4] != 0) continue;
    int64_t granule = Le64(b.data() + i + 6);
    if (granule < 0) continue;  // a page on which no packet ends
    info.seconds = static_cast<double>(std::max<int64_t>(granule - skip, 0)) / info.frequency;
    return info;
  }
  error = "no Ogg page with a position";
  return std::nullopt;
}

}  // namespace

std::optional<SoundInfo> ReadSoundInfo(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return ReadWav(bytes, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, error);
  error = "not a WAV or Ogg file";
  return std::nullopt;
}

}  // namespace engine
