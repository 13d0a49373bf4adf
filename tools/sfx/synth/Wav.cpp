/*
 * Builds a complete WAV image in memory, then writes it to disk in one go. The header comes first
 * and states sizes computed from the sample count, so exactly that many samples must follow it.
 * Folder and stream failures come back as false with a message rather than as a partial success.
 */
#include "tools/sfx/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace tagalong::sfx {
namespace {

constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
  }
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(tag[i]));
  }
}

std::int16_t ToPcm(float sample) {
  // Scaling by 32767 on both sides keeps the range symmetric: -1 becomes -32767, and -32768 never
  // occurs. Clamping first keeps the rounded value within 16 bits.
  const double scaled = std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0;
  return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Buffer& buffer) {
  const auto dataBytes = static_cast<std::uint32_t>(buffer.Size() * kBlockAlign);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field, so the 44 header bytes less the 8 written so far, plus the
  // data: 100 samples give 236.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, kChannels);
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * kBlockAlign);
  PutU16(out, kBlockAlign);
  PutU16(out, kBitsPerSample);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : buffer.Samples()) {
    PutU16(out, static_cast<std::uint16_t>(ToPcm(s)));
  }
  return out;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& buffer, std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot create " + path.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  const std::vector<std::uint8_t> bytes = EncodeWav(buffer);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // A failed open, write or close leaves the stream in a failed state, so one check after close
  // covers them all, including buffered bytes flushed late.
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace tagalong::sfx
