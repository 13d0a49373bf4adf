#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/flow/HapticTypes.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Vibrations {

/// Haptic pulses behind the player's vibration switch, whose first value depends on the device.
class VibrationController : public QorUtils::SingletonBehaviour<VibrationController> {
 public:
  static constexpr const char* kVibrateKey = "_ctrl_vibrate";

  bool canVibrate = true;
  /// Where pulses go: the device's haptics unless replaced (tests count them here).
  std::function<void(HapticTypes)> playPulse;

  void Awake() override;
  void OnDestroy() override;

  /// A light pulse when vibration is on.
  void Impact();
  /// A pulse of `type` when vibration is on.
  void Haptic(HapticTypes type);
  /// Impact after `delay` seconds of game time.
  void DelayImpact(float delay);
  /// After `delay`, one Impact every `interval` seconds while `duration` lasts (1 s at 0.3 s: 4 pulses).
  void ImpactSustain(float interval, float duration, float delay);
  void SetVibrate(bool enable);

  /// Whether the device gives a light pulse worth having: not iPads, older iPhones neither.
  static bool IsSupportLightVibrate();
  /// The same decision for a given model name ("iPhone10,3").
  static bool IsSupportLightVibrate(const std::string& modelName);

 private:
  engine::Routine DelayImpactRoutine(float delay);
  engine::Routine ImpactSustainRoutine(float interval, float duration, float delay);
};

}  // namespace QorNative::Vibrations
