/*
 * Tests the synthesiser's building blocks by measuring what they produce: pitch by counting
 * crossings or finding the best repeat, loudness by RMS, and smoothness by the largest step
 * between samples. The order follows the path of a sound, from noise and oscillators through
 * filters, envelopes and voices to mastering, mixing and the encoded file. Signals are built with
 * the library's own SampleCount and SampleTime, so tests and code share one time grid. Random
 * sources get fixed seeds, which makes each result repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sfx/synth/Synth.h"

namespace tagalong::sfx {
namespace {

// Measures from the given index to the end, so callers can leave out the stretch where a filter is
// still settling. The index must be below the size.
double Rms(const std::vector<float>& v, std::size_t from) {
  double sum = 0.0;
  for (std::size_t i = from; i < v.size(); ++i) {
    sum += static_cast<double>(v[i]) * v[i];
  }
  return std::sqrt(sum / static_cast<double>(v.size() - from));
}

// Unit amplitude, so its RMS is about 0.707 and the limits in the filter tests can be read against
// that.
std::vector<float> Sine(double freqHz, double seconds) {
  std::vector<float> v(SampleCount(seconds));
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * freqHz * SampleTime(i)));
  }
  return v;
}

// A sample of exactly zero counts once, as the end of the rise, because the next step no longer
// starts below zero. A wave that starts at zero has no crossing there, which is why its caller
// allows a difference of one.
int RisingZeroCrossings(const std::vector<float>& v) {
  int n = 0;
  for (std::size_t i = 1; i < v.size(); ++i) {
    n += (v[i - 1] < 0.0f && v[i] >= 0.0f) ? 1 : 0;
  }
  return n;
}

TEST(Rng, SameSeedSameNoiseAndSeedsDiffer) {
  Rng a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // Once a difference is found, the short circuit stops drawing from c, as one differing value
    // is enough.
    differs = differs || x != c.NextU64();
  }
  EXPECT_TRUE(differs);
}

TEST(Rng, NoiseIsUniformAndCentred) {
  Rng rng(0);  // zero is a valid seed, not a stuck generator
  double sum = 0.0;
  int low = 0;
  constexpr int kN = 100000;
  for (int i = 0; i < kN; ++i) {
    const float x = rng.Bipolar();
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    sum += x;
    low += x < -0.5f ? 1 : 0;
  }
  // For 100000 uniform values the mean strays by about 0.0018, so 0.01 leaves ample room. A
  // quarter of the range from -1 to 1 lies below -0.5, which also catches noise that is centred
  // but unevenly spread.
  EXPECT_NEAR(sum / kN, 0.0, 0.01);
  EXPECT_NEAR(static_cast<double>(low) / kN, 0.25, 0.01);
}

TEST(Oscillator, EveryWaveHoldsItsPitchAndStaysCentred) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
    Oscillator osc(wave);
    // Exactly one second of samples, so the number of rising crossings equals the frequency in
    // hertz.
    std::vector<float> v(kSampleRate);
    double sum = 0.0;
    for (float& s : v) {
      s = osc.Next(440.0);
      sum += s;
    }
    EXPECT_NEAR(RisingZeroCrossings(v), 440, 1) << static_cast<int>(wave);
    EXPECT_NEAR(sum / kSampleRate, 0.0, 0.01) << static_cast<int>(wave);
    for (float s : v) {
      ASSERT_LE(std::fabs(s), 1.1f) << static_cast<int>(wave);
    }
  }
}

// The same offset goes in on every call and must not build up: if it were added to the stored
// phase, the second wave would run away from the cosine after the first sample.
TEST(Oscillator, PhaseModulationShiftsTheSine) {
  Oscillator plain(Wave::Sine), shifted(Wave::Sine);
  for (int i = 0; i < 100; ++i) {
    const float a = plain.Next(1000.0);
    const float b = shifted.Next(1000.0, std::numbers::pi / 2.0);
    // sin(x + π/2) = cos(x)
    const double x = 2.0 * std::numbers::pi * 1000.0 * SampleTime(static_cast<std::size_t>(i));
    EXPECT_NEAR(a, std::sin(x), 1e-4);
    EXPECT_NEAR(b, std::cos(x), 1e-4);
  }
}

// Each filter is set to 1000 Hz and fed one sine, and the gain is output RMS over input RMS. The
// limits sit just above theory: a second-order lowpass leaves about 1/64, or 0.016, at 8000 Hz,
// and the bandpass with q = 2 about 0.05 at 100 Hz.
TEST(Biquad, FiltersPassAndStopTheRightBands) {
  struct Case {
    const char* name;
    void (Biquad::*set)(double, double);
    double q;
    double freqHz;
    double minGain, maxGain;
  };
  const Case cases[] = {
      {"lowpass passes low", &Biquad::SetLowpass, 0.707, 200.0, 0.95, 1.05},
      {"lowpass stops high", &Biquad::SetLowpass, 0.707, 8000.0, 0.0, 0.03},
      {"highpass passes high", &Biquad::SetHighpass, 0.707, 8000.0, 0.95, 1.05},
      {"highpass stops low", &Biquad::SetHighpass, 0.707, 200.0, 0.0, 0.05},
      {"bandpass unity at centre", &Biquad::SetBandpass, 2.0, 1000.0, 0.95, 1.05},
      {"bandpass stops far below", &Biquad::SetBandpass, 2.0, 100.0, 0.0, 0.06},
  };
  for (const Case& c : cases) {
    // A new filter for each case, so no case starts with the history of the one before.
    Biquad f;
    (f.*c.set)(1000.0, c.q);
    std::vector<float> v = Sine(c.freqHz, 0.5);
    // Only the second half is measured, before and after, so the filter's start-up does not count.
    const double in = Rms(v, v.size() / 2);
    for (float& s : v) {
      s = f.Process(s);
    }
    const double gain = Rms(v, v.size() / 2) / in;
    EXPECT_GE(gain, c.minGain) << c.name;
    EXPECT_LE(gain, c.maxGain) << c.name;
  }
}

TEST(OnePole, SmoothsHighsAndKeepsThemInTheHighpass) {
  OnePole lp(500.0), hp(500.0);
  std::vector<float> low = Sine(8000.0, 0.2), high = Sine(8000.0, 0.2);
  for (std::size_t i = 0; i < low.size(); ++i) {
    low[i] = lp.Lowpass(low[i]);
    high[i] = hp.Highpass(high[i]);
  }
  // At sixteen times the cutoff the lowpass leaves about 1/16 of 0.707, or 0.044, while the
  // highpass keeps nearly all of 0.707.
  EXPECT_LT(Rms(low, low.size() / 2), 0.1);
  EXPECT_GT(Rms(high, high.size() / 2), 0.65);
}

// The checks show what the four numbers do: full level at 0.01 s, a settled 0.5 by 0.2 s, and
// silence at 0.3 + 0.05 = 0.35 s.
TEST(Envelope, RisesHoldsAndReleasesWithoutSteps) {
  const Envelope env(0.01, 0.1, 0.5, 0.05);
  constexpr double kGate = 0.3;
  EXPECT_FLOAT_EQ(env.Level(0.0, kGate), 0.0f);
  EXPECT_NEAR(env.Level(0.01, kGate), 1.0f, 1e-3);
  EXPECT_NEAR(env.Level(0.2, kGate), 0.5f, 0.01);
  EXPECT_FLOAT_EQ(env.Level(env.Length(kGate), kGate), 0.0f);
  EXPECT_DOUBLE_EQ(env.Length(kGate), 0.35);
  float previous = 0.0f;
  // Runs on past the end at 0.35 s, so a jump at the finish is caught too. A straight rise over
  // 0.01 s moves by about 0.0023 per sample, well under the limit, while a skipped stage would
  // exceed it.
  for (std::size_t i = 0; i < SampleCount(0.4); ++i) {
    const float level = env.Level(SampleTime(i), kGate);
    ASSERT_LE(std::fabs(level - previous), 0.01f) << "step at sample " << i;
    previous = level;
  }
}

// The key is up after a fifth of the attack, when a straight rise would have reached 0.2. The
// release must fall from the level reached, not leap to the peak or to the 0.8 hold level first.
TEST(Envelope, KeyLetGoDuringAttackReleasesFromWhereItWas) {
  const Envelope env(0.1, 0.1, 0.8, 0.05);
  const float atGate = env.Level(0.02, 0.02);
  EXPECT_GT(atGate, 0.0f);
  EXPECT_LT(atGate, 0.2f);
  EXPECT_LT(env.Level(0.03, 0.02), atGate);
}

TEST(Voices, PluckedStringPlaysInTune) {
  constexpr double kHz = 220.0;
  const Buffer note = PluckString(kHz, 0.5, 0.5, 42);
  // The strongest self-similarity of a periodic tone is one period apart.
  const std::size_t from = SampleCount(0.05), to = SampleCount(0.3);
  std::size_t bestLag = 0;
  double best = -1e30;
  // One period is 44100 / 220, about 200.5 samples. The range leaves out half a period and two
  // periods, so a lag an octave off cannot win.
  for (std::size_t lag = 150; lag < 260; ++lag) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      sum += static_cast<double>(note[i]) * note[i + lag];
    }
    if (sum > best) {
      best = sum;
      bestLag = lag;
    }
  }
  EXPECT_NEAR(static_cast<double>(bestLag), kSampleRate / kHz, 1.0);
  EXPECT_GT(note.Peak(), 0.1f);
  EXPECT_NEAR(note.Mean(), 0.0, 0.01);
}

TEST(Voices, MidiAndGlideSpeakInPitch) {
  EXPECT_DOUBLE_EQ(MidiHz(69), 440.0);
  EXPECT_NEAR(MidiHz(81), 880.0, 1e-9);
  // Glides move by equal ratios, as pitch is heard: halfway from 100 to 400 is 200, not 250. Past
  // the end the value holds at 400, where the formula alone would give 1600.
  EXPECT_NEAR(Glide(100.0, 400.0, 0.5), 200.0, 1e-9);
  EXPECT_DOUBLE_EQ(Glide(100.0, 400.0, 2.0), 400.0);
  // Time before the strike is silent, so a caller can pass a time minus a start offset without
  // checking its sign.
  EXPECT_DOUBLE_EQ(Strike(-0.1, 0.01, 0.1), 0.0);
}

TEST(Mastering, OneShotIsCentredFadedAndAtItsPeak) {
  Buffer b(0.2);
  Oscillator osc(Wave::Square);
  for (std::size_t i = 0; i < b.Size(); ++i) {
    b[i] = 0.3f + 0.5f * osc.Next(150.0);  // offset and loud right to both ends
  }
  // The results asked for depend on each other: removing the offset after the fades would lift the
  // ends off zero, and fading after the scaling could lower the peak.
  FinishOneShot(b, -3.0);
  EXPECT_NEAR(ToDb(b.Peak()), -3.0, 1e-4);
  EXPECT_NEAR(b.Mean(), 0.0, 1e-3);
  EXPECT_FLOAT_EQ(b[0], 0.0f);
  EXPECT_NEAR(b[b.Size() - 1], 0.0f, 1e-6);
}

TEST(Mastering, LoopStaysSeamlessThroughRoomAndMastering) {
  // 441 Hz fits the 2 s loop in whole cycles, so the untreated loop joins itself perfectly;
  // the offset and the room must not spoil that.
  Buffer loop(2.0);
  Oscillator osc(Wave::Sine);
  for (std::size_t i = 0; i < loop.Size(); ++i) {
    loop[i] = 0.2f + 0.5f * osc.Next(441.0);
  }
  AddRoomLooped(loop, 0.7, 0.5, 0.5f);
  FinishLoop(loop, -6.0);
  EXPECT_NEAR(ToDb(loop.Peak()), -6.0, 1e-4);
  EXPECT_NEAR(loop.Mean(), 0.0, 1e-4);
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < loop.Size(); ++i) {
    largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
  }
  // The jump from the last sample to the first is held to the largest step inside the loop, plus 5
  // percent, so the joint cannot stand out.
  EXPECT_LE(std::fabs(loop[0] - loop[loop.Size() - 1]), 1.05f * largestStep);
  // One sample may fall on a zero crossing, but two in a row would mean the loop starts in
  // silence.
  EXPECT_GT(std::fabs(loop[0]) + std::fabs(loop[1]), 0.0f);
}

// In whole samples the loop is 441 long and the note of 176 starts at 353, so it ends at 529 and
// 88 samples wrap to indices 0 to 87. Plain Mix drops that tail instead.
TEST(Buffer, WrappedMixCarriesTheTailToTheStart) {
  Buffer loop(0.01);
  Buffer note(0.004);
  for (std::size_t i = 0; i < note.Size(); ++i) {
    note[i] = 1.0f;
  }
  loop.MixWrapped(note, 0.008, 0.5f);
  EXPECT_FLOAT_EQ(loop[loop.Size() - 1], 0.5f);
  EXPECT_FLOAT_EQ(loop[0], 0.5f);
  EXPECT_FLOAT_EQ(loop[SampleCount(0.002) - 1], 0.5f);
  EXPECT_FLOAT_EQ(loop[SampleCount(0.002)], 0.0f);
  Buffer clipped(0.01);
  clipped.Mix(note, 0.008, 0.5f);
  EXPECT_FLOAT_EQ(clipped[0], 0.0f);
}

TEST(Wav, EncodesA16BitMonoHeaderAndRoundedClampedSamples) {
  // The constructor takes seconds, so the time of sample 4 gives a buffer of four samples.
  Buffer four(SampleTime(4));
  four[0] = 0.0f;
  four[1] = 0.5f;
  four[2] = -1.0f;
  four[3] = 2.0f;
  const std::vector<std::uint8_t> bytes = EncodeWav(four);
  ASSERT_EQ(bytes.size(), 44u + 8u);
  // Puts the bytes together by hand so that the check does not depend on the machine's byte order.
  auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 1);       // mono
  EXPECT_EQ(u32(24), 44100u);  // rate
  EXPECT_EQ(u32(28), 88200u);  // bytes per second
  EXPECT_EQ(u16(34), 16);      // bits
  EXPECT_EQ(u32(40), 8u);      // data bytes
  auto sample = [&](int k) { return static_cast<std::int16_t>(u16(44 + 2 * k)); };
  EXPECT_EQ(sample(0), 0);
  // The scale is 32767 on both sides: 0.5 gives 16383.5, which rounds up to 16384, and -1 gives
  // -32767. The 2.0 is clamped first, as it would otherwise overflow 16 bits.
  EXPECT_EQ(sample(1), 16384);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767);
  // No samples still gives a complete header.
  EXPECT_EQ(EncodeWav(Buffer(0.0)).size(), 44u);
}

}  // namespace
}  // namespace tagalong::sfx
