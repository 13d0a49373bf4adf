#pragma once
#include "tools/sfx/synth/Buffer.h"

// The collection city's reveal: a building shoots up, then fireworks burst above it.
namespace tagalong::sfx {

/// "shoot": a soft cartoon launch, a rising "thwoop".
Buffer MakeShoot();
/// "firework0": a deep boom with a dense, dry crackle.
Buffer MakeFirework0();
/// "firework1": a sharper pop with a sparse, glittering tail.
Buffer MakeFirework1();

}  // namespace tagalong::sfx
