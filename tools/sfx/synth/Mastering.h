#pragma once
#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

/// Amplitude (1 = full scale) expressed in dBFS; silence is −200.
double ToDb(double amplitude);

/// Raised-cosine fade from silence over the first `seconds`.
void FadeIn(Buffer& buffer, double seconds);
/// Raised-cosine fade to silence over the last `seconds`.
void FadeOut(Buffer& buffer, double seconds);
/// Scales the buffer so its peak sits at `peakDb` dBFS; a silent buffer stays silent.
void NormalizePeak(Buffer& buffer, double peakDb);
/// Adds the wet output of a small room (Reverb) to the buffer at `wet` level.
void AddRoom(Buffer& buffer, double decay, double damping, float wet);
/// AddRoom for a loop: the tail leaving the end is heard at the start, as it would be when the
/// loop plays on.
void AddRoomLooped(Buffer& buffer, double decay, double damping, float wet);

/// Readies a one-shot: DC removed, both ends faded so it starts and ends at rest, peak set to
/// `peakDb` dBFS.
void FinishOneShot(Buffer& buffer, double peakDb);
/// Readies a loop: DC removed without a step at the seam, peak set to `peakDb` dBFS; the ends
/// are left alone so the loop joins itself seamlessly.
void FinishLoop(Buffer& buffer, double peakDb);

}  // namespace tagalong::sfx
