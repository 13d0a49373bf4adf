#pragma once

namespace QorNative::Vibrations {

/// The pulses the game asks for; the values are stored nowhere but keep their order.
enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

}  // namespace QorNative::Vibrations
