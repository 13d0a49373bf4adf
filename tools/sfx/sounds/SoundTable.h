#pragma once
#include <span>
#include <string_view>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

/// One file the tool writes.
struct SoundSpec {
  std::string_view file;  // below the assets folder, e.g. "audio/se/btn_click.wav"
  Buffer (*make)();
};

/// Every sound the game loads, in the order the tool writes them.
std::span<const SoundSpec> SoundTable();

}  // namespace tagalong::sfx
