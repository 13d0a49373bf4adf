/*
 * Renders struck and plucked notes into new buffers, sample by sample. The bell and mallet
 * multiply oscillator output by the Strike envelope, while the string has no envelope and decays
 * by feeding its own earlier output back with a small loss. Oscillators, filter and generator are
 * local to each call, so no note affects the next.
 */
#include "tools/sfx/synth/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/synth/OnePole.h"
#include "tools/sfx/synth/Oscillator.h"
#include "tools/sfx/synth/Rng.h"

namespace tagalong::sfx {

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Equal steps of u multiply by equal factors: 200 to 800 passes 400 at u = 0.5. Both ends must be
// nonzero and share a sign.
double Glide(double from, double to, double u) { return from * std::pow(to / from, std::clamp(u, 0.0, 1.0)); }

double Strike(double t, double attack, double tau) {
  if (t < 0.0) {
    return 0.0;
  }
  // A zero attack skips this branch, so nothing divides by it; rise and fall meet at 1.
  if (t < attack) {
    const double s = std::sin(0.5 * std::numbers::pi * t / attack);
    return s * s;
  }
  return std::exp(-(t - attack) / tau);
}

Buffer Bell(double freqHz, double seconds, const BellTone& tone) {
  Buffer out(seconds);
  Oscillator carrier(Wave::Sine);
  Oscillator modulator(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double index = tone.index * std::exp(-t / tone.indexTau);
    const double mod = index * modulator.Next(freqHz * tone.ratio);
    out[i] = static_cast<float>(carrier.Next(freqHz, mod) * Strike(t, tone.attack, tone.tau));
  }
  return out;
}

Buffer Mallet(double freqHz, double seconds, double tau) {
  // A tuned bar's overtones sit near 4× and 10× its pitch and die much faster than it does.
  struct Partial {
    double ratio;
    double gain;
    double tauScale;
  };
  constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {3.93, 0.28, 0.15}, {9.3, 0.07, 0.05}};
  Buffer out(seconds);
  for (const Partial& p : kPartials) {
    // Drops partials near half the sample rate before they can alias: at 44.1 kHz a 2000 Hz note
    // loses its 9.3 partial (18600 over 17640).
    if (freqHz * p.ratio > 0.4 * kSampleRate) {
      continue;
    }
    Oscillator osc(Wave::Sine);
    for (std::size_t i = 0; i < out.Size(); ++i) {
      const double t = SampleTime(i);
      out[i] += static_cast<float>(p.gain * osc.Next(freqHz * p.ratio) * Strike(t, 0.002, tau * p.tauScale));
    }
  }
  return out;
}

Buffer PluckString(double freqHz, double seconds, double brightness, std::uint64_t seed) {
  Buffer out(seconds);
  // The averaging in the loop delays by half a sample, so the line is that much shorter.
  const double delay = std::max(2.0, kSampleRate / freqHz - 0.5);
  const auto burst = static_cast<std::size_t>(std::ceil(delay));
  Rng rng(seed);
  OnePole soften(800.0 + 9000.0 * std::clamp(brightness, 0.0, 1.0));
  std::vector<float> excitation(burst);
  double mean = 0.0;
  for (float& e : excitation) {
    e = soften.Lowpass(rng.Bipolar());
    mean += e;
  }
  mean /= static_cast<double>(burst);
  // Loss per trip round the line: a short decay for a soft, friendly pluck.
  const double loss = 0.993 + 0.005 * std::clamp(brightness, 0.0, 1.0);
  // Reads earlier output at a fractional position by blending two neighbours. The delay is at
  // least 2, so the later neighbour is at most sample i - 1, already computed.
  auto past = [&out](double index) -> double {
    if (index < 0.0) {
      return 0.0;
    }
    const auto whole = static_cast<std::size_t>(index);
    const double frac = index - static_cast<double>(whole);
    const double next = whole + 1 < out.Size() ? out[whole + 1] : 0.0;
    return out[whole] * (1.0 - frac) + next * frac;
  };
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double pos = static_cast<double>(i);
    const double feedback = 0.5 * (past(pos - delay) + past(pos - delay - 1.0));
    // The loop's averaging passes a constant offset almost unchanged, so without subtracting the
    // mean it would linger through the note.
    const double input = i < burst ? excitation[i] - mean : 0.0;
    out[i] = static_cast<float>(input + loss * feedback);
  }
  return out;
}

}  // namespace tagalong::sfx
