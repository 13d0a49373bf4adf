/*
 * Pairs each output path with the function that renders it. The table stores only function
 * pointers, so no sound is made until a caller goes through the span and calls make on an entry.
 */
#include "tools/sfx/sounds/SoundTable.h"

#include <array>

#include "tools/sfx/sounds/CitySounds.h"
#include "tools/sfx/sounds/MatchSounds.h"
#include "tools/sfx/sounds/Music.h"
#include "tools/sfx/sounds/RewardSounds.h"
#include "tools/sfx/sounds/UiSounds.h"

namespace tagalong::sfx {
namespace {

// Keep in step with the file list in tools/sfx/CMakeLists.txt (a test compares them).
constexpr std::array<SoundSpec, 18> kSounds = {{
    {"audio/se/btn_click.wav", &MakeBtnClick},
    {"audio/se/btn_buy.wav", &MakeBtnBuy},
    {"audio/se/btn_close.wav", &MakeBtnClose},
    {"audio/se/btn_error.wav", &MakeBtnError},
    {"audio/se/star.wav", &MakeStar},
    {"audio/se/rank_up.wav", &MakeRankUp},
    {"audio/se/collect.wav", &MakeCollect},
    {"audio/se/upgrade.wav", &MakeUpgrade},
    {"audio/se/swap.wav", &MakeSwap},
    {"audio/se/shoot.wav", &MakeShoot},
    {"audio/se/firework0.wav", &MakeFirework0},
    {"audio/se/firework1.wav", &MakeFirework1},
    {"audio/se/axe_hit.wav", &MakeAxeHit},
    {"audio/se/building_fall.wav", &MakeBuildingFall},
    {"audio/se/car_break.wav", &MakeCarBreak},
    {"audio/se/leader_eaten.wav", &MakeLeaderEaten},
    {"audio/se/ring_shrink.wav", &MakeRingShrink},
    {"audio/bgm/main.wav", &MakeMainTheme},
}};

}  // namespace

// The span points at static data and stays valid for the whole run. The array's size is written by
// hand: too many entries fail to compile, while too few leave trailing ones with an empty path and
// a null make.
std::span<const SoundSpec> SoundTable() { return kSounds; }

}  // namespace tagalong::sfx
