// Writes every sound effect and the music loop the game loads, as 16-bit mono WAV files:
//   tagalong_sfx --out <assets dir>
// The same binary always writes the same bytes, so the build can treat the files as outputs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/sfx/sounds/SoundTable.h"
#include "tools/sfx/synth/Mastering.h"
#include "tools/sfx/synth/Wav.h"

namespace {

int Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: tagalong_sfx --out DIR\n"
               "Synthesises the game's sounds into DIR/audio/se/*.wav and DIR/audio/bgm/*.wav.\n");
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return Usage(stdout);
    }
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "tagalong_sfx: unexpected argument '%s'\n", argv[i]);
      return Usage(stderr);
    }
  }
  if (out.empty()) {
    return Usage(stderr);
  }
  for (const tagalong::sfx::SoundSpec& entry : tagalong::sfx::SoundTable()) {
    const tagalong::sfx::Buffer sound = entry.make();
    const std::filesystem::path path = out / entry.file;
    std::string error;
    if (!tagalong::sfx::WriteWav(path, sound, error)) {
      std::fprintf(stderr, "tagalong_sfx: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s  %.3f s  peak %.1f dBFS\n", path.string().c_str(), sound.Seconds(),
                tagalong::sfx::ToDb(sound.Peak()));
  }
  return 0;
}
