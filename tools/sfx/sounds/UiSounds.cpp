#include "tools/sfx/sounds/UiSounds.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

// One coin tone: a round sine with a softened square for sheen and a short metallic glint.
Buffer CoinNote(double freqHz, double seconds, double tau) {
  Buffer out(seconds);
  Oscillator body(Wave::Sine);
  Oscillator sheen(Wave::Square);
  Oscillator octave(Wave::Sine);
  Oscillator glint(Wave::Sine);
  Biquad soften;
  soften.SetLowpass(5000.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double tone = body.Next(freqHz) + 0.3 * soften.Process(sheen.Next(freqHz)) +
                        0.25 * octave.Next(2.0 * freqHz) * std::exp(-t / 0.05) +
                        0.12 * glint.Next(2.76 * freqHz) * std::exp(-t / 0.025);
    out[i] = static_cast<float>(tone * Strike(t, 0.0015, tau));
  }
  return out;
}

// One buzz of the error sound: two slightly detuned raw waves, filtered so it stays friendly.
Buffer BuzzNote(double freqHz, double gate) {
  const Envelope env(0.006, 0.06, 0.75, 0.035);
  Buffer out(env.Length(gate));
  Oscillator square(Wave::Square);
  Oscillator saw(Wave::Saw, 0.37);
  Biquad soften;
  soften.SetLowpass(1300.0, 0.8);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double f = freqHz * Glide(1.0, 0.96, t / gate);
    const double raw = 0.6 * square.Next(f * 1.004) + 0.5 * saw.Next(f * 0.996);
    out[i] = soften.Process(static_cast<float>(raw)) * env.Level(t, gate);
  }
  return out;
}

// The star's ding: a sine with a quick, twinkling octave and a glint above it.
Buffer Ding(double freqHz, double seconds, double tau) {
  Buffer out(seconds);
  Oscillator body(Wave::Sine);
  Oscillator ring(Wave::Sine);
  Oscillator glint(Wave::Sine);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double twinkle = 0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 31.0 * t);
    const double v = body.Next(freqHz) * Strike(t, 0.0015, tau) +
                     0.35 * ring.Next(2.0 * freqHz) * Strike(t, 0.001, 0.5 * tau) * twinkle +
                     0.12 * glint.Next(4.2 * freqHz) * Strike(t, 0.0008, 0.2 * tau);
    out[i] = static_cast<float>(v);
  }
  return out;
}

}  // namespace

Buffer MakeBtnClick() {
  Buffer out(0.06);
  Oscillator tick(Wave::Sine);
  Oscillator body(Wave::Sine);
  Rng rng(0xC11C);
  Biquad air;
  air.SetHighpass(4000.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double high = tick.Next(Glide(2600.0, 1800.0, t / 0.012)) * Strike(t, 0.0006, 0.008);
    const double low = body.Next(Glide(950.0, 650.0, t / 0.02)) * Strike(t, 0.0008, 0.013);
    const double snap = air.Process(rng.Bipolar()) * Strike(t, 0.0002, 0.0015);
    out[i] = static_cast<float>(high + 0.5 * low + 0.35 * snap);
  }
  FinishOneShot(out, -3.0);
  return out;
}

Buffer MakeBtnBuy() {
  Buffer out(0.35);
  // The classic rising fourth of a coin: B5, then E6 ringing out.
  Buffer first = CoinNote(MidiHz(83), 0.085, 0.5);
  FadeOut(first, 0.012);
  out.Mix(first, 0.0, 0.8f);
  out.Mix(CoinNote(MidiHz(88), 0.275, 0.1), 0.075);
  Rng rng(0xB0B);
  Biquad ching;
  ching.SetHighpass(6500.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double level = 0.18 * Strike(t, 0.0003, 0.006) + 0.12 * Strike(t - 0.075, 0.0003, 0.006);
    out[i] += static_cast<float>(level * ching.Process(rng.Bipolar()));
  }
  FinishOneShot(out, -3.0);
  return out;
}

Buffer MakeBtnClose() {
  Buffer out(0.2);
  Oscillator pop(Wave::Sine);
  Oscillator round(Wave::Sine);
  Rng rng(0xC105E);
  Biquad band;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    const double u = t / 0.15;
    const double f = Glide(1100.0, 240.0, u);
    const double tone = (pop.Next(f) + 0.2 * round.Next(2.0 * f)) * Strike(t, 0.004, 0.05);
    band.SetBandpass(Glide(3500.0, 700.0, u), 1.2);
    const double air = band.Process(rng.Bipolar()) * Strike(t, 0.012, 0.045);
    out[i] = static_cast<float>(tone + 0.35 * air);
  }
  FinishOneShot(out, -3.0);
  return out;
}

Buffer MakeBtnError() {
  Buffer out(0.3);
  // Falling by a minor third, the second buzz lower than the first: "no-pe".
  out.Mix(BuzzNote(220.0, 0.1), 0.0);
  out.Mix(BuzzNote(185.0, 0.1), 0.15);
  // Dense low buzz is loud for its peak; kept level with the other buttons, it informs rather
  // than scolds.
  FinishOneShot(out, -8.0);
  return out;
}

Buffer MakeStar() {
  Buffer out(0.25);
  out.Mix(Ding(MidiHz(93), 0.25, 0.055), 0.0);
  // A quieter grace note a fifth above makes it sparkle rather than beep.
  out.Mix(Ding(MidiHz(100), 0.2, 0.04), 0.03, 0.35f);
  Rng rng(0x57A2);
  Biquad hiss;
  hiss.SetHighpass(8000.0, 0.7);
  for (std::size_t i = 0; i < out.Size(); ++i) {
    out[i] += static_cast<float>(0.08 * hiss.Process(rng.Bipolar()) * Strike(SampleTime(i), 0.0003, 0.008));
  }
  // Quieter than the buttons: a run of stars overlaps.
  FinishOneShot(out, -5.0);
  return out;
}

Buffer MakeSwap() {
  Buffer out(0.15);
  Rng rng(0x5A4F);
  Biquad band;
  Oscillator tick(Wave::Sine);
  constexpr double kFlickAt = 0.06;
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = SampleTime(i);
    band.SetBandpass(Glide(900.0, 6000.0, t / 0.07), 2.5);
    const double swell = Strike(t, 0.04, 0.035);
    const double whoosh = band.Process(rng.Bipolar()) * swell;
    const double flick = tick.Next(Glide(2200.0, 1500.0, (t - kFlickAt) / 0.01)) * Strike(t - kFlickAt, 0.0005, 0.006);
    out[i] = static_cast<float>(whoosh + 0.4 * flick);
  }
  FinishOneShot(out, -4.0);
  return out;
}

}  // namespace tagalong::sfx
