#include "tools/sfx/sounds/CitySounds.h"

#include <cmath>
#include <cstdint>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

// What tells the two fireworks apart.
struct BurstStyle {
  std::uint64_t seed;
  double seconds;
  double thumpFromHz, thumpToHz;  // pitch drop of the low boom
  double thumpGain;
  double popCutoffHz;       // brightness of the bang's noise
  double tailFrom, tailTo;  // seconds when the crackle starts and stops
  double rateFrom, rateTo;  // crackles per second at the start and end of the tail
  double tailTau;           // seconds for the crackle to fade to 1/e
  double grainGain;         // crackle level against the bang
  bool glitter;             // ringing pings instead of dry cracks
};

// A dry crack: a few milliseconds of band-passed noise.
Buffer Crack(Rng& rng) {
  Buffer grain(0.012);
  Biquad band;
  band.SetBandpass(rng.Range(1500.0, 6000.0), 0.9);
  const double tau = rng.Range(0.0008, 0.002);
  for (std::size_t i = 0; i < grain.Size(); ++i) {
    grain[i] = band.Process(rng.Bipolar()) * static_cast<float>(Strike(SampleTime(i), 0.0002, tau));
  }
  return grain;
}

// A glitter ping: a tiny high sine that rings for a moment.
Buffer Ping(Rng& rng) {
  Buffer grain(0.04);
  Oscillator osc(Wave::Sine, rng.Uniform());
  const double freq = rng.Range(3000.0, 8000.0);
  const double tau = rng.Range(0.003, 0.01);
  for (std::size_t i = 0; i < grain.Size(); ++i) {
    grain[i] = osc.Next(freq) * static_cast<float>(Strike(SampleTime(i), 0.0003, tau));
  }
  return grain;
}

Buffer Firework(const BurstStyle& style) {
  Buffer out(style.seconds);
  Rng rng(style.seed);
  Oscillator thump(Wave::Sine);
  Biquad bang;
  bang.SetLowpass(style.popCutoffHz, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double boom =
        thump.Next(Glide(style.thumpFromHz, style.thumpToHz, t / 0.1)) * Strike(t, 0.002, 0.09) * style.thumpGain;
    const double noise = bang.Process(rng.Bipolar()) * Strike(t, 0.0008, 0.045);
    out[i] = static_cast<float>(boom + 1.3 * noise);
  }
  // The crackle is a random (Poisson) rain of grains that thins out and fades.
  const double span = style.tailTo - style.tailFrom;
  double t = style.tailFrom;
  while (true) {
    const double rate = Glide(style.rateFrom, style.rateTo, (t - style.tailFrom) / span);
    t += -std::log(1.0 - rng.Uniform()) / rate;
    if (t >= style.tailTo) {
      break;
    }
    const double level = rng.Range(0.25, 1.0) * std::exp(-(t - style.tailFrom) / style.tailTau);
    const Buffer grain = style.glitter ? Ping(rng) : Crack(rng);
    out.Mix(grain, t, static_cast<float>(style.grainGain * level));
  }
  AddRoom(out, 0.7, 0.5, 0.25f);
  FinishOneShot(out, -3.0);
  return out;
}

}  // namespace

Buffer MakeShoot() {
  Buffer out(0.4);
  const Envelope env(0.02, 0.12, 0.6, 0.14);
  constexpr double kGate = 0.22;
  Oscillator body(Wave::Sine);
  Oscillator overtone(Wave::Triangle);
  Rng rng(0x5400);
  Biquad breath;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double f = Glide(130.0, 560.0, t / 0.24);
    const double tone = body.Next(f) + 0.25 * overtone.Next(2.0 * f);
    breath.SetLowpass(3.0 * f, 0.7);
    const double air = breath.Process(rng.Bipolar());
    out[i] = static_cast<float>((tone + 0.25 * air) * env.Level(t, kGate));
  }
  // Played at full volume beside the half-volume fireworks: a held sine is loud for its peak.
  FinishOneShot(out, -6.0);
  return out;
}

Buffer MakeFirework0() {
  return Firework({.seed = 0xF12E0,
                   .seconds = 1.0,
                   .thumpFromHz = 110.0,
                   .thumpToHz = 45.0,
                   .thumpGain = 0.9,
                   .popCutoffHz = 3000.0,
                   .tailFrom = 0.06,
                   .tailTo = 0.95,
                   .rateFrom = 260.0,
                   .rateTo = 25.0,
                   .tailTau = 0.45,
                   .grainGain = 1.2,
                   .glitter = false});
}

Buffer MakeFirework1() {
  return Firework({.seed = 0xF12E1,
                   .seconds = 1.1,
                   .thumpFromHz = 180.0,
                   .thumpToHz = 70.0,
                   .thumpGain = 0.5,
                   .popCutoffHz = 5000.0,
                   .tailFrom = 0.12,
                   .tailTo = 1.0,
                   .rateFrom = 120.0,
                   .rateTo = 40.0,
                   .tailTau = 0.55,
                   .grainGain = 0.4,
                   .glitter = true});
}

}  // namespace tagalong::sfx
