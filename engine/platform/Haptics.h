#pragma once

namespace engine {

/// The feedback the game asks for; each has its own strength and length.
enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

/// Short vibration pulses through the device's rumble motor, where it has one.
class Haptics {
 public:
  /// Plays the pulse for `type`; without a rumble device, logs that once and does nothing.
  static void Play(HapticType type);
  /// True when the device has a rumble motor we could open.
  static bool IsSupported();

  /// Strength (0..1) and length of each pulse.
  struct Pulse {
    float strength;
    unsigned durationMs;
  };
  /// The pulse played for `type`.
  static Pulse PulseFor(HapticType type);

  /// Closes the device (App::Shutdown calls it); the next Play opens it again.
  static void Shutdown();
  /// Forgets the one-time "unsupported" notice (between tests).
  static void ResetForTests();

 private:
  static bool Open();
  static inline void* device_ = nullptr;
  static inline bool probed_ = false;
  static inline bool reported_ = false;
  static inline bool ownsSubsystem_ = false;
};

}  // namespace engine
