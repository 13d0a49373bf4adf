/*
 * Gates haptic pulses behind a saved on/off switch. Awake loads the switch, choosing a first value
 * from the device model, and each pulse then goes through Haptic, which checks the switch and
 * calls playPulse. The delayed and repeated forms are routines that end in Impact, so they obey
 * the switch as it stands when a pulse is due, not when it was requested.
 */
#include "game/flow/VibrationController.h"

#include <charconv>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"

using namespace engine;

namespace QorNative::Vibrations {

namespace {

// Converts by number, so the two enums must give the same pulse the same value.
void PlayOnDevice(HapticTypes type) { Haptics::Play(static_cast<HapticType>(static_cast<int>(type))); }

}  // namespace

void VibrationController::Awake() {
  // A playPulse set before Awake is kept.
  if (!playPulse) playPulse = PlayOnDevice;
  // The device's rumble opens on the first pulse; only the switch's first value is decided here.
  if (!Prefs::HasKey(kVibrateKey)) Prefs::SetInt(kVibrateKey, IsSupportLightVibrate() ? 1 : 0);
  // Only a stored 1 means on.
  canVibrate = Prefs::GetInt(kVibrateKey, 1) == 1;
}

void VibrationController::OnDestroy() {
  Haptics::Shutdown();
  SingletonBehaviour::OnDestroy();
}

void VibrationController::Impact() { Haptic(HapticTypes::LightImpact); }

void VibrationController::Haptic(HapticTypes type) {
  if (canVibrate && playPulse) playPulse(type);
}

void VibrationController::DelayImpact(float delay) { StartRoutine(DelayImpactRoutine(delay)); }

Routine VibrationController::DelayImpactRoutine(float delay) {
  co_await WaitForSeconds{delay};
  Impact();
}

void VibrationController::ImpactSustain(float interval, float duration, float delay) {
  StartRoutine(ImpactSustainRoutine(interval, duration, delay));
}

Routine VibrationController::ImpactSustainRoutine(float interval, float duration, float delay) {
  co_await WaitForSeconds{delay};
  // Without a positive interval the remaining time would never shrink: one pulse, not an endless buzz.
  if (interval <= 0.0f) {
    if (duration > 0.0f) Impact();
    co_return;
  }
  // For 1 s at 0.3 s, left runs 1.0, 0.7, 0.4, 0.1, so pulses come 0.3, 0.6, 0.9 and 1.2 s after
  // the delay; the last may fall past the duration.
  for (float left = duration; left > 0.0f; left -= interval) {
    co_await WaitForSeconds{interval};
    Impact();
  }
}

void VibrationController::SetVibrate(bool enable) {
  canVibrate = enable;
  Prefs::SetInt(kVibrateKey, enable ? 1 : 0);
}

bool VibrationController::IsSupportLightVibrate() { return IsSupportLightVibrate(Device::modelName()); }

bool VibrationController::IsSupportLightVibrate(const std::string& modelName) {
  if (modelName.find("iPad") != std::string::npos) return false;
  // Names that mention neither iPad nor iPhone count as supported.
  if (modelName.find("iPhone") == std::string::npos) return true;
  // "iPhone10,3" is cut to "iPhone10", then to "10", which passes; "iPhone8,4" gives 8 and fails.
  // A name without a comma is kept whole.
  std::string generation = modelName.substr(0, modelName.find(','));
  for (size_t at; (at = generation.find("iPhone")) != std::string::npos;) generation.erase(at, 6);
  int number = 0;
  const char* end = generation.data() + generation.size();
  auto [ptr, ec] = std::from_chars(generation.data(), end, number);
  if (ec != std::errc() || ptr != end) number = 0;  // unreadable counts as the oldest
  return number >= 9;
}

}  // namespace QorNative::Vibrations

using QorNative::Vibrations::VibrationController;
ENGINE_COMPONENT(VibrationController);
