/*
 * Renders the background loop note by note. Small functions each synthesise one voice into a short
 * buffer; the Add functions walk the melody, chord, bass and drum patterns, turn bar and beat into
 * seconds with AtBeat, and mix those voices into the song. They place every note with MixWrapped,
 * so a tail that crosses the end lands at the start. MakeMainTheme keeps tuned parts and rhythm in
 * two buffers until each has its own looped room, then joins them and sets the final level.
 */
#include "tools/sfx/sounds/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

constexpr double kBeat = 60.0 / 96.0;  // seconds
constexpr int kBeatsPerBar = 4;
// Also sizes kChords. Raising it without adding chords still compiles, but the new bars hold
// zeros, which are played as MIDI note 0.
constexpr int kBars = 8;
constexpr double kLoopSeconds = kBars * kBeatsPerBar * kBeat;

// Bars and beats both count from 0: bar 2, beat 2.5 is 10.5 beats in, at 6.5625 s.
double AtBeat(int bar, double beat) { return (bar * kBeatsPerBar + beat) * kBeat; }

struct Chord {
  int bass;                  // MIDI root for the bass line
  std::array<int, 3> tones;  // MIDI voicing around middle C
};

// I vi IV V I iii IV V: the last bar leans back into the first, so the loop keeps turning.
constexpr std::array<Chord, kBars> kChords = {{
    {48, {60, 64, 67}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
    {48, {60, 64, 67}},
    {40, {55, 59, 64}},
    {41, {57, 60, 65}},
    {43, {55, 59, 62}},
}};

struct Note {
  int bar;
  double beat;   // within the bar
  double beats;  // length
  int midi;
};

// The lengths in each bar add up to four beats, so the tune has no rests; keep that sum when
// editing, or a gap or overlap appears.
constexpr Note kMelody[] = {
    {0, 0.0, 1.0, 79}, {0, 1.0, 0.5, 76}, {0, 1.5, 0.5, 79}, {0, 2.0, 1.0, 84}, {0, 3.0, 0.5, 83}, {0, 3.5, 0.5, 81},
    {1, 0.0, 1.5, 81}, {1, 1.5, 0.5, 79}, {1, 2.0, 1.0, 76}, {1, 3.0, 1.0, 72}, {2, 0.0, 1.0, 77}, {2, 1.0, 0.5, 81},
    {2, 1.5, 0.5, 84}, {2, 2.0, 1.0, 81}, {2, 3.0, 0.5, 77}, {2, 3.5, 0.5, 79}, {3, 0.0, 1.5, 79}, {3, 1.5, 0.5, 81},
    {3, 2.0, 0.5, 79}, {3, 2.5, 0.5, 77}, {3, 3.0, 1.0, 74}, {4, 0.0, 1.0, 79}, {4, 1.0, 0.5, 76}, {4, 1.5, 0.5, 79},
    {4, 2.0, 1.0, 84}, {4, 3.0, 0.5, 86}, {4, 3.5, 0.5, 84}, {5, 0.0, 1.5, 83}, {5, 1.5, 0.5, 79}, {5, 2.0, 1.0, 76},
    {5, 3.0, 1.0, 79}, {6, 0.0, 1.0, 81}, {6, 1.0, 0.5, 84}, {6, 1.5, 0.5, 81}, {6, 2.0, 0.5, 79}, {6, 2.5, 0.5, 77},
    {6, 3.0, 0.5, 76}, {6, 3.5, 0.5, 77}, {7, 0.0, 1.0, 74}, {7, 1.0, 0.5, 76}, {7, 1.5, 0.5, 77}, {7, 2.0, 1.0, 79},
    {7, 3.0, 0.5, 71}, {7, 3.5, 0.5, 74},
};

// A breathy sine that sustains under the mallet, so long melody notes are heard as long.
Buffer Flute(double freqHz, double gate) {
  const Envelope env(0.04, 0.15, 0.7, 0.1);
  Buffer out(env.Length(gate));
  Oscillator body(Wave::Sine);
  Oscillator second(Wave::Sine);
  Oscillator vibrato(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    // Vibrato waits 0.15 s and reaches its full 0.3 % at 0.35 s. A half-beat note is held for only
    // 0.28 s, so it gets about two thirds of that depth at most.
    const double depth = 0.003 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    const double f = freqHz * (1.0 + depth * vibrato.Next(5.0));
    out[i] = static_cast<float>((body.Next(f) + 0.15 * second.Next(2.0 * f)) * env.Level(t, gate));
  }
  return out;
}

// Warm held chord tone: two detuned triangles and a darkened saw.
Buffer PadTone(double freqHz, double gate) {
  const Envelope env(0.35, 0.5, 0.8, 0.5);
  Buffer out(env.Length(gate));
  Oscillator a(Wave::Triangle);
  Oscillator b(Wave::Triangle, 0.5);
  Oscillator saw(Wave::Saw, 0.25);
  Biquad dark;
  dark.SetLowpass(900.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    // The triangles sit 0.3 % above and below the note, so they drift in and out of phase: at 262
    // Hz they beat about 1.6 times a second.
    const double v = a.Next(freqHz * 1.003) + b.Next(freqHz * 0.997) + 0.5 * dark.Process(saw.Next(freqHz));
    out[i] = static_cast<float>(v * env.Level(t, gate));
  }
  return out;
}

// A sine carries the root while a quieter triangle an octave up adds definition; the low-pass then
// rounds off the triangle's upper harmonics.
Buffer BassNote(double freqHz, double gate) {
  const Envelope env(0.008, 0.2, 0.6, 0.06);
  Buffer out(env.Length(gate));
  Oscillator sine(Wave::Sine);
  Oscillator edge(Wave::Triangle);
  OnePole round(700.0);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const float v = round.Lowpass(static_cast<float>(sine.Next(freqHz) + 0.4 * edge.Next(2.0 * freqHz)));
    out[i] = v * env.Level(t, gate);
  }
  return out;
}

// The pitch drop from 140 to 48 Hz over 80 ms gives the thump, and a few milliseconds of softened
// noise mark the attack.
Buffer Kick() {
  Buffer out(0.35);
  Oscillator body(Wave::Sine);
  Rng rng(0x41C4);
  OnePole soften(3000.0);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double thud = body.Next(Glide(140.0, 48.0, t / 0.08)) * Strike(t, 0.002, 0.11);
    const double click = soften.Lowpass(rng.Bipolar()) * Strike(t, 0.0005, 0.003);
    out[i] = static_cast<float>(thud + 0.3 * click);
  }
  return out;
}

// Band-passed noise over a shorter 200 Hz tone. The caller picks the seed, so that repeated hits
// need not share the same noise.
Buffer Snare(std::uint64_t seed) {
  Buffer out(0.25);
  Rng rng(seed);
  Biquad band;
  band.SetBandpass(1800.0, 0.7);
  Oscillator tone(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double v =
        band.Process(rng.Bipolar()) * Strike(t, 0.001, 0.06) + 0.5 * tone.Next(200.0) * Strike(t, 0.001, 0.03);
    out[i] = static_cast<float>(v);
  }
  return out;
}

Buffer Hat(std::uint64_t seed) {
  Buffer out(0.06);
  Rng rng(seed);
  Biquad high;
  high.SetHighpass(8000.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    out[i] = high.Process(rng.Bipolar()) * static_cast<float>(Strike(SampleTime(i), 0.0005, 0.015));
  }
  return out;
}

void AddMelody(Buffer& song) {
  for (const Note& n : kMelody) {
    const double at = AtBeat(n.bar, n.beat);
    const double f = MidiHz(n.midi);
    song.MixWrapped(Mallet(f, 1.2, 0.32), at, 0.3f);
    // The flute is held for 90 % of the written length, but its 0.1 s release carries it slightly
    // past the next note's start, which joins the line smoothly.
    song.MixWrapped(Flute(f, n.beats * kBeat * 0.9), at, 0.07f);
  }
}

void AddChords(Buffer& song) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar];
    for (int tone : chord.tones) {
      // Held for 2.45 s of the 2.5 s bar plus a 0.5 s release, so each chord fades out under the
      // next one and bar 7 fades out under bar 0.
      song.MixWrapped(PadTone(MidiHz(tone), kBeatsPerBar * kBeat - 0.05), AtBeat(bar, 0.0), 0.03f);
    }
    // A light strum: a firm downstroke on the bar, soft ones on the "and" of two and four.
    constexpr std::array<double, 3> kStrums = {0.0, 1.5, 3.5};
    for (std::size_t s = 0; s < kStrums.size(); ++s) {
      const float gain = s == 0 ? 0.1f : 0.07f;
      for (std::size_t k = 0; k < chord.tones.size(); ++k) {
        // With s and k both below 10, this sum differs for every string of every strum; bar 2,
        // strum 1, string 2 adds 212.
        const std::uint64_t seed = 0x57A0000u + static_cast<std::uint64_t>(bar * 100 + s * 10 + k);
        // The strings sound from low to high, 12 ms apart, so the third follows the first by 24
        // ms.
        const double at = AtBeat(bar, kStrums[s]) + 0.012 * static_cast<double>(k);
        song.MixWrapped(PluckString(MidiHz(chord.tones[k]), 0.9, 0.45, seed), at, gain);
      }
    }
  }
}

// The pattern uses only root, fifth and octave, which fit the major and minor chords alike. In bar
// 1 the root 45 gives 45, 57, 52, 57, 52.
void AddBass(Buffer& song) {
  struct Step {
    double beat;
    double beats;
    int offset;  // semitones above the root
  };
  constexpr std::array<Step, 5> kPattern = {
      {{0.0, 1.5, 0}, {1.5, 0.5, 12}, {2.0, 1.0, 7}, {3.0, 0.5, 12}, {3.5, 0.5, 7}}};
  for (int bar = 0; bar < kBars; ++bar) {
    for (const Step& step : kPattern) {
      const double f = MidiHz(kChords[bar].bass + step.offset);
      song.MixWrapped(BassNote(f, step.beats * kBeat * 0.85), AtBeat(bar, step.beat), 0.28f);
    }
  }
}

void AddDrums(Buffer& song) {
  // The kick takes no seed, so one rendering serves all its hits and only the gain varies.
  const Buffer kick = Kick();
  for (int bar = 0; bar < kBars; ++bar) {
    song.MixWrapped(kick, AtBeat(bar, 0.0), 0.45f);
    song.MixWrapped(kick, AtBeat(bar, 2.0), 0.4f);
    // True for bars 2 and 6, giving each half of the loop one extra kick.
    if (bar % 4 == 2) {
      song.MixWrapped(kick, AtBeat(bar, 2.5), 0.3f);
    }
    for (double beat : {1.0, 3.0}) {
      // Eight seeds are set aside per bar and the beat picks 1 or 3, so no two backbeats share a
      // seed; the fill's seeds lie far above this range.
      const auto seed = static_cast<std::uint64_t>(0x5A00 + bar * 8 + static_cast<int>(beat));
      song.MixWrapped(Snare(seed), AtBeat(bar, beat), 0.16f);
    }
    if (bar == kBars - 1) {
      // A tiny fill turns the loop over.
      song.MixWrapped(Snare(0x5AFF0), AtBeat(bar, 3.5), 0.1f);
      song.MixWrapped(Snare(0x5AFF1), AtBeat(bar, 3.75), 0.12f);
    }
    for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
      const auto seed = static_cast<std::uint64_t>(0x4A70 + bar * 16 + eighth);
      // Odd eighths fall between the beats and are the louder ones, which gives the hats their
      // lift.
      const float gain = eighth % 2 == 1 ? 0.08f : 0.05f;
      song.MixWrapped(Hat(seed), AtBeat(bar, 0.5 * eighth), gain);
    }
  }
}

}  // namespace

Buffer MakeMainTheme() {
  Buffer tonal(kLoopSeconds);
  AddMelody(tonal);
  AddChords(tonal);
  AddRoomLooped(tonal, 0.7, 0.5, 0.25f);
  // Bass and drums stay apart until here because they take far less room than the tuned parts:
  // 0.08 wet against 0.25.
  Buffer rhythm(kLoopSeconds);
  AddBass(rhythm);
  AddDrums(rhythm);
  AddRoomLooped(rhythm, 0.4, 0.6, 0.08f);
  tonal.Mix(rhythm, 0.0);
  // Background music sits well under the effects.
  FinishLoop(tonal, -6.0);
  return tonal;
}

}  // namespace tagalong::sfx
