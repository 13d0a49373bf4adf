#include "tools/sfx/sounds/RewardSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

// A bright brass-like note: two detuned saws and an octave square through a low-pass that
// opens at the attack ("blare") and settles; vibrato fades in from `vibratoFrom` seconds.
Buffer BrassNote(double freqHz, double gate, double release, double vibratoFrom) {
  const Envelope env(0.012, 0.15, 0.7, release);
  Buffer out(env.Length(gate));
  Oscillator sawA(Wave::Saw);
  Oscillator sawB(Wave::Saw, 0.3);
  Oscillator octave(Wave::Square, 0.1);
  Oscillator vibrato(Wave::Sine);
  Biquad tone;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double depth = 0.006 * std::clamp((t - vibratoFrom) / 0.2, 0.0, 1.0);
    const double f = freqHz * (1.0 + depth * vibrato.Next(5.5));
    const double cutoff = freqHz * (1.5 + 5.0 * Strike(t, 0.02, 0.12)) + 600.0;
    tone.SetLowpass(std::min(cutoff, 12000.0), 0.9);
    const double raw = 0.5 * sawA.Next(f * 1.003) + 0.5 * sawB.Next(f * 0.997) + 0.15 * octave.Next(2.0 * f);
    out[i] = tone.Process(static_cast<float>(raw)) * env.Level(t, gate);
  }
  return out;
}

// Filtered noise whose band sweeps from `fromHz` to `toHz` over `sweep` seconds, swelling in
// over `rise` seconds and dying with time constant `tau`.
Buffer AirSweep(double seconds, double fromHz, double toHz, double sweep, double rise, double tau, std::uint64_t seed) {
  Buffer out(seconds);
  Rng rng(seed);
  Biquad band;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    band.SetBandpass(Glide(fromHz, toHz, t / sweep), 1.0);
    out[i] = band.Process(rng.Bipolar()) * static_cast<float>(Strike(t, rise, tau));
  }
  return out;
}

}  // namespace

Buffer MakeRankUp() {
  Buffer out(1.2);
  // C E G, quick and detached, then the octave lands on a full C major chord.
  constexpr std::array<int, 3> kRun = {72, 76, 79};
  constexpr double kStep = 0.085;
  for (std::size_t k = 0; k < kRun.size(); ++k) {
    out.Mix(BrassNote(MidiHz(kRun[k]), 0.09, 0.05, 1.0), kStep * static_cast<double>(k), 0.5f);
  }
  constexpr double kChordAt = kStep * 3.0;
  constexpr std::array<int, 5> kChord = {60, 72, 76, 79, 84};
  for (int note : kChord) {
    out.Mix(BrassNote(MidiHz(note), 0.6, 0.3, 0.2), kChordAt, note == 60 ? 0.35f : 0.28f);
  }
  BellTone sparkle;
  sparkle.ratio = 3.5;
  sparkle.index = 1.0;
  sparkle.tau = 0.3;
  out.Mix(Bell(MidiHz(96), 0.8, sparkle), kChordAt, 0.12f);
  Buffer cymbal = AirSweep(0.9, 9000.0, 6000.0, 0.9, 0.01, 0.3, 0x2A2B);
  out.Mix(cymbal, kChordAt, 0.2f);
  AddRoom(out, 0.6, 0.4, 0.2f);
  FinishOneShot(out, -3.0);
  return out;
}

Buffer MakeCollect() {
  Buffer out(0.8);
  // C major pentatonic climbing two octaves: bright, and never a sour step.
  constexpr std::array<int, 9> kCascade = {84, 86, 88, 91, 93, 96, 98, 100, 103};
  BellTone glass;
  glass.ratio = 2.0;
  glass.index = 1.4;
  glass.indexTau = 0.05;
  glass.tau = 0.18;
  for (std::size_t k = 0; k < kCascade.size(); ++k) {
    const double gain = 0.22 * (1.0 - 0.05 * static_cast<double>(k));
    out.Mix(Bell(MidiHz(kCascade[k]), 0.5, glass), 0.04 * static_cast<double>(k), static_cast<float>(gain));
  }
  // A soft chord underneath holds the shimmer together.
  const Envelope padEnv(0.12, 0.2, 0.8, 0.3);
  constexpr double kPadGate = 0.4;
  Buffer pad(padEnv.Length(kPadGate));
  for (int note : {72, 76, 79, 84}) {
    Oscillator osc(Wave::Triangle);
    const double f = MidiHz(note);
    for (std::size_t i = 0; i < pad.Size(); ++i) {
      const double t = SampleTime(i);
      const double shimmer = 1.0 + 0.15 * std::sin(2.0 * std::numbers::pi * 7.0 * t);
      pad[i] += static_cast<float>(0.1 * osc.Next(f) * padEnv.Level(t, kPadGate) * shimmer);
    }
  }
  out.Mix(pad, 0.0);
  out.Mix(AirSweep(0.7, 1500.0, 7000.0, 0.5, 0.25, 0.12, 0xC011), 0.0, 0.25f);
  AddRoom(out, 0.75, 0.3, 0.3f);
  FinishOneShot(out, -3.0);
  return out;
}

Buffer MakeUpgrade() {
  Buffer out(0.6);
  const Envelope env(0.02, 0.1, 0.85, 0.12);
  constexpr double kGate = 0.46;
  constexpr double kRise = 0.45;
  Oscillator lead(Wave::Square);
  Oscillator octave(Wave::Sine);
  Oscillator wobble(Wave::Sine);
  Biquad tone;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double f = Glide(196.0, 988.0, t / kRise) * (1.0 + 0.025 * wobble.Next(14.0));
    tone.SetLowpass(std::min(4.0 * f, 9000.0), 0.7);
    const double v = 0.6 * tone.Process(lead.Next(f)) + 0.4 * octave.Next(2.0 * f);
    out[i] = static_cast<float>(v * env.Level(t, kGate));
  }
  BellTone sparkle;
  sparkle.ratio = 2.0;
  sparkle.index = 1.2;
  sparkle.tau = 0.08;
  out.Mix(Bell(MidiHz(95), 0.18, sparkle), 0.42, 0.3f);
  out.Mix(Bell(MidiHz(100), 0.13, sparkle), 0.47, 0.22f);
  AddRoom(out, 0.5, 0.4, 0.15f);
  // The sustained sweep is loud for its peak; this keeps it level with the chimes.
  FinishOneShot(out, -6.0);
  return out;
}

}  // namespace tagalong::sfx
