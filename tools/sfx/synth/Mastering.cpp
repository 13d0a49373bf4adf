#include "tools/sfx/synth/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Reverb.h"

namespace tagalong::sfx {
namespace {

// DC blocker pole: a corner near 8 Hz, far below anything the sounds play.
constexpr double kDcPole = 1.0 - 2.0 * std::numbers::pi * 8.0 / kSampleRate;

void SubtractMean(Buffer& buffer) {
  const float mean = static_cast<float>(buffer.Mean());
  for (float& s : buffer.Samples()) {
    s -= mean;
  }
}

}  // namespace

double ToDb(double amplitude) { return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0; }

void FadeIn(Buffer& buffer, double seconds) {
  const std::size_t n = std::min(SampleCount(seconds), buffer.Size());
  for (std::size_t i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(n);
    buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * u));
  }
}

void FadeOut(Buffer& buffer, double seconds) {
  const std::size_t n = std::min(SampleCount(seconds), buffer.Size());
  const std::size_t size = buffer.Size();
  for (std::size_t i = 0; i < n; ++i) {
    // i counts back from the last sample, which ends at exactly zero.
    const double u = static_cast<double>(i) / static_cast<double>(n);
    buffer[size - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * u));
  }
}

void NormalizePeak(Buffer& buffer, double peakDb) {
  const float peak = buffer.Peak();
  if (peak <= 0.0f) {
    return;
  }
  buffer.Scale(static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak));
}

void AddRoom(Buffer& buffer, double decay, double damping, float wet) {
  Reverb room(decay, damping);
  for (float& s : buffer.Samples()) {
    s += wet * room.Process(s);
  }
}

void AddRoomLooped(Buffer& buffer, double decay, double damping, float wet) {
  Reverb room(decay, damping);
  // The first lap only fills the room; the second hears its tail and keeps the result.
  for (const float s : buffer.Samples()) {
    room.Process(s);
  }
  for (float& s : buffer.Samples()) {
    s += wet * room.Process(s);
  }
}

void FinishOneShot(Buffer& buffer, double peakDb) {
  double previousIn = 0.0;
  double previousOut = 0.0;
  for (float& s : buffer.Samples()) {
    const double out = s - previousIn + kDcPole * previousOut;
    previousIn = s;
    previousOut = out;
    s = static_cast<float>(out);
  }
  SubtractMean(buffer);
  // Long sounds get a longer tail fade so a reverb tail is not cut off audibly.
  const double fadeOut = std::clamp(0.08 * buffer.Seconds(), 0.004, 0.05);
  FadeIn(buffer, 0.001);
  FadeOut(buffer, fadeOut);
  // The fades moved the mean a little; take the rest out under the same window, so the ends
  // stay at exactly zero.
  Buffer window(buffer.Seconds());
  for (float& w : window.Samples()) {
    w = 1.0f;
  }
  FadeIn(window, 0.001);
  FadeOut(window, fadeOut);
  const double windowSum = window.Mean();
  if (windowSum > 0.0) {
    const double shift = buffer.Mean() / windowSum;
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
      buffer[i] -= static_cast<float>(shift * window[i]);
    }
  }
  NormalizePeak(buffer, peakDb);
}

void FinishLoop(Buffer& buffer, double peakDb) {
  // Two passes round the loop: the second starts with the state the end of the first left, so
  // the filtered loop joins itself exactly as the unfiltered one does.
  double previousIn = 0.0;
  double previousOut = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    for (float& s : buffer.Samples()) {
      const double in = s;
      const double out = in - previousIn + kDcPole * previousOut;
      previousIn = in;
      previousOut = out;
      if (pass == 1) {
        s = static_cast<float>(out);
      }
    }
  }
  SubtractMean(buffer);
  NormalizePeak(buffer, peakDb);
}

}  // namespace tagalong::sfx
