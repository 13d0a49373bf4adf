/*
 * Plays rumble pulses on the first haptic device that accepts them. The device is opened lazily:
 * Play and IsSupported both go through Open, which probes once and remembers the outcome, even a
 * failure. Shutdown forgets that outcome, so the next call probes again.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

Haptics::Pulse Haptics::PulseFor(HapticType type) {
  // Ticks for UI selection, thumps for impacts, longer buzzes for outcomes; failure is the
  // strongest so it reads as different from success without a pattern.
  switch (type) {
    case HapticType::Selection: return {0.25f, 12};
    case HapticType::LightImpact: return {0.35f, 20};
    case HapticType::MediumImpact: return {0.55f, 30};
    case HapticType::HeavyImpact: return {0.85f, 45};
    case HapticType::Success: return {0.50f, 70};
    case HapticType::Warning: return {0.70f, 90};
    case HapticType::Failure: return {0.90f, 130};
  }
  return {0.0f, 0};
}

bool Haptics::Open() {
  if (probed_) return device_ != nullptr;
  probed_ = true;
  // Ownership is recorded so that Shutdown stops the haptic subsystem only if it was started here.
  if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    ownsSubsystem_ = true;
  }
  // Stops at the first device whose rumble initialises; the others opened on the way are closed
  // again.
  for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      device_ = h;
    else
      SDL_HapticClose(h);
  }
  return device_ != nullptr;
}

bool Haptics::IsSupported() { return Open(); }

void Haptics::Play(HapticType type) {
  if (!Open()) {
    if (!reported_) Log::Info("no rumble device; haptic feedback is off");
    reported_ = true;
    return;
  }
  Pulse p = PulseFor(type);
  if (SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), p.strength, p.durationMs) != 0)
    Log::WarningOnce("haptics-play", std::string("haptic pulse failed: ") + SDL_GetError());
}

void Haptics::Shutdown() {
  // The device has to be closed while its subsystem is still running. The "no rumble device"
  // notice stays marked as given.
  if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
  device_ = nullptr;
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  ownsSubsystem_ = false;
  probed_ = false;
}

void Haptics::ResetForTests() {
  Shutdown();
  reported_ = false;
}

}  // namespace engine
