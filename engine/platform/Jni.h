#pragma once
#include <string>

namespace engine {

/// The Java VM the engine talks to: handed over by the platform (the Android start-up, or a test
/// that starts a VM), never started by the engine. Every thread may call Java; threads that are
/// not Java's are attached on their first call. Without a VM, or in a build without a JDK, every
/// Java call gives nothing.
class Jni {
 public:
  /// Takes a JavaVM*; loads the engine's Java half (tagalong.engine.NativeBridge). False, with a
  /// log line, when that class is missing.
  static bool Attach(void* javaVm);
  /// A VM is attached and usable.
  static bool available();
  /// This build can talk to Java at all (it was built with a JDK).
  static bool supported();
};

}  // namespace engine
