#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JniArgs.h"
#include "engine/platform/JniObject.h"

namespace engine {

/// A Java object implementing a Java interface by a native handler: each call of an interface
/// method runs `handler(methodName, args)` on the Java thread that made it. Once this listener is
/// gone, later calls find no handler and do nothing.
class JniListener {
 public:
  using Handler = std::function<void(const std::string& method, const JniArgs& args)>;

  /// Null when no Java VM is attached or the interface does not exist (logged once).
  static std::unique_ptr<JniListener> Implement(const std::string& interfaceName, Handler handler);
  ~JniListener();
  JniListener(const JniListener&) = delete;
  JniListener& operator=(const JniListener&) = delete;

  /// The Java proxy object to hand to Java.
  const JniObject& object() const { return object_; }

  /// Runs the handler `id` (the Java side's native method calls this).
  static void Dispatch(int64_t id, const std::string& method, const JniArgs& args);

 private:
  JniListener(int64_t id, JniObject object) : id_(id), object_(std::move(object)) {}
  int64_t id_;
  JniObject object_;
};

}  // namespace engine
