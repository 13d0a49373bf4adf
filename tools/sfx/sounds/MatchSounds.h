#pragma once
#include "tools/sfx/synth/Buffer.h"

// What the match itself sounds like: crowds at work on the city, a leader eaten, the ring
// closing in. Short and soft-edged, since a crowd of hundreds plays them again and again.
namespace tagalong::sfx {

/// "axe_hit": a wooden chop, a short knock with a splintery click.
Buffer MakeAxeHit();
/// "building_fall": a low rumble with tumbling debris that settles.
Buffer MakeBuildingFall();
/// "car_break": a metal crunch with a glassy tinkle.
Buffer MakeCarBreak();
/// "leader_eaten": a cartoon gulp, a falling bubble with a soft pop.
Buffer MakeLeaderEaten();
/// "ring_shrink": a swelling low warning hum that rises in pitch.
Buffer MakeRingShrink();

}  // namespace tagalong::sfx
