/*
 * Synthesises the match's sound effects, each into its own buffer. A builder fills the buffer
 * sample by sample from oscillators or filtered noise, may mix short noise hits over it, then adds
 * the room and finishes the level last. Oscillators and filters carry state from one sample to the
 * next, so the loops must run in order, and the fixed seeds make the noise repeatable.
 */
#include "tools/sfx/sounds/MatchSounds.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A burst of band-passed noise, `tau` seconds to fade to 1/e.
Buffer NoiseHit(double seconds, double centreHz, double q, double tau, std::uint64_t seed) {
  Buffer out(seconds);
  Rng rng(seed);
  Biquad band;
  band.SetBandpass(centreHz, q);
  for (std::size_t i = 0; i < out.Size(); ++i)
    out[i] = band.Process(rng.Bipolar()) * static_cast<float>(Strike(SampleTime(i), 0.001, tau));
  return out;
}

}  // namespace

Buffer MakeAxeHit() {
  Buffer out(0.22);
  Oscillator knock(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    // The pitch falls over 50 ms while the level fades with a 35 ms time constant, so the knock is
    // down to about a quarter when it reaches 150 Hz.
    out[i] = static_cast<float>(knock.Next(Glide(260.0, 150.0, t / 0.05)) * Strike(t, 0.0008, 0.035));
  }
  out.Mix(NoiseHit(0.08, 2400.0, 1.2, 0.012, 11), 0.0, 0.8f);
  out.Mix(NoiseHit(0.12, 900.0, 0.8, 0.03, 12), 0.004, 0.5f);
  AddRoom(out, 0.3, 0.6, 0.12f);
  FinishOneShot(out, -6.0);
  return out;
}

Buffer MakeBuildingFall() {
  Buffer out(2.2);
  // The rumble draws from this generator before the debris does, so a new buffer length also
  // changes the debris.
  Rng rng(21);
  Biquad rumble;
  rumble.SetLowpass(180.0, 0.8);
  Oscillator sub(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double swell = Strike(t, 0.08, 0.8);
    const double noise = rumble.Process(rng.Bipolar()) * 2.5;
    out[i] = static_cast<float>((noise + 0.5 * sub.Next(Glide(70.0, 40.0, t / 1.5))) * swell);
  }
  // Debris tumbling out, thinning as it settles.
  double t = 0.05;
  // Gaps widen with time: at most about 0.06 s at the start, 0.24 s near t = 1.5. The fixed 0.02 s
  // guarantees progress, and the last hit starts before 1.85 s, so its 0.1 s fits the buffer.
  while (t < 1.6) {
    t += 0.02 + 0.12 * rng.Uniform() * (0.3 + t);
    out.Mix(NoiseHit(0.1, rng.Range(500.0, 2500.0), 1.5, rng.Range(0.01, 0.03), rng.NextU64()), t,
            static_cast<float>(0.5 * std::exp(-t / 0.9)));
  }
  AddRoom(out, 0.9, 0.5, 0.2f);
  FinishOneShot(out, -4.0);
  return out;
}

Buffer MakeCarBreak() {
  Buffer out(0.9);
  Rng rng(31);
  Biquad crunch;
  crunch.SetBandpass(700.0, 0.7);
  Oscillator clang(Wave::Triangle);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double body = crunch.Process(rng.Bipolar()) * Strike(t, 0.002, 0.12);
    // The pitch swings between 270 and 350 Hz, 23 times a second, which roughens the plain
    // triangle tone.
    const double metal = clang.Next(310.0 + 40.0 * std::sin(kTau * 23.0 * t)) * Strike(t, 0.001, 0.09);
    out[i] = static_cast<float>(1.6 * body + 0.35 * metal);
  }
  // Glass: a few bright pings just after the crunch.
  for (int k = 0; k < 7; ++k)
    out.Mix(NoiseHit(0.05, rng.Range(4500.0, 8000.0), 6.0, rng.Range(0.008, 0.02), rng.NextU64()),
            0.03 + 0.05 * k + 0.02 * rng.Uniform(), 0.35f);
  AddRoom(out, 0.5, 0.5, 0.15f);
  FinishOneShot(out, -5.0);
  return out;
}

Buffer MakeLeaderEaten() {
  Buffer out(0.45);
  Oscillator bubble(Wave::Sine);
  Oscillator wobble(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double f = Glide(520.0, 140.0, t / 0.3) * (1.0 + 0.05 * wobble.Next(18.0));
    out[i] = static_cast<float>(bubble.Next(f) * Strike(t, 0.01, 0.14));
  }
  // A short tick placed near the end of the pitch drop, when the bubble has faded to about a
  // sixth.
  out.Mix(NoiseHit(0.05, 1800.0, 2.0, 0.006, 41), 0.26, 0.6f);
  AddRoom(out, 0.4, 0.5, 0.12f);
  FinishOneShot(out, -5.0);
  return out;
}

Buffer MakeRingShrink() {
  Buffer out(1.6);
  Oscillator low(Wave::Saw);
  Oscillator fifth(Wave::Saw, 0.3);
  Oscillator tremolo(Wave::Sine);
  Biquad soften;
  soften.SetLowpass(900.0, 0.9);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double f = Glide(110.0, 165.0, t / 1.4);
    // Half a sine period: silent at both ends, loudest at 0.8 s. The min keeps the swell from
    // going negative if the buffer is made longer.
    const double swell = std::sin(std::numbers::pi * std::min(t / 1.6, 1.0));
    const double raw = low.Next(f) + 0.6 * fifth.Next(f * 1.5);
    out[i] = soften.Process(static_cast<float>(raw)) * static_cast<float>(swell * (0.75 + 0.25 * tremolo.Next(6.0)));
  }
  AddRoom(out, 0.8, 0.5, 0.2f);
  FinishOneShot(out, -6.0);
  return out;
}

}  // namespace tagalong::sfx
