#pragma once
#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

/// "audio/bgm/main": a gentle, cheerful 20 s loop (8 bars at 96 BPM) of chords, melody, bass
/// and light drums, mixed quietly; its end joins its start without a seam.
Buffer MakeMainTheme();

}  // namespace tagalong::sfx
