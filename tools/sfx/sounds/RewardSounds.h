#pragma once
#include "tools/sfx/synth/Buffer.h"

// Moments of progress: longer and more musical than the button sounds.
namespace tagalong::sfx {

/// "rank_up": a short triumphant arpeggio into a held major chord.
Buffer MakeRankUp();
/// "collect": a magical shimmer of rising bells over a soft chord, for an unlocked skin.
Buffer MakeCollect();
/// "upgrade": a rising power-up sweep that lands on a sparkle.
Buffer MakeUpgrade();

}  // namespace tagalong::sfx
