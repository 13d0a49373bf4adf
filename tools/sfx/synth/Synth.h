#pragma once
// The synthesis toolkit in one include, for the sound recipes.
#include "tools/sfx/synth/Biquad.h"
#include "tools/sfx/synth/Buffer.h"
#include "tools/sfx/synth/Envelope.h"
#include "tools/sfx/synth/Mastering.h"
#include "tools/sfx/synth/OnePole.h"
#include "tools/sfx/synth/Oscillator.h"
#include "tools/sfx/synth/Reverb.h"
#include "tools/sfx/synth/Rng.h"
#include "tools/sfx/synth/Voices.h"
#include "tools/sfx/synth/Wav.h"
