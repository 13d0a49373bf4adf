#pragma once
// Reaching the Java doubles of the SDK from the tests.
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/JniObject.h"

namespace sdkdouble {

/// Calls a static method of a double; fails the test when Java threw.
inline engine::JniValue Static(const std::string& className, const std::string& method,
                               const std::vector<engine::JniValue>& args = {}) {
  auto v = engine::JniObject::CallStatic(className, method, args);
  EXPECT_TRUE(v.has_value()) << className << "." << method;
  return v ? *v : engine::JniValue{};
}

/// The calls the doubles received since the last Take, as "thread: call".
inline std::vector<std::string> TakeCalls() {
  engine::JniValue v = Static("tagalong.sdkdouble.Calls", "take");
  std::vector<std::string> lines;
  if (auto* s = std::get_if<std::string>(&v)) {
    std::istringstream in(*s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

/// Waits until the UI thread has run everything posted to it.
inline void DrainUi() { Static("tagalong.sdkdouble.TestActivity", "drainUi"); }

/// A static field's object.
inline engine::JniObject StaticObject(const std::string& className, const std::string& field) {
  auto v = engine::JniObject::GetStatic(className, field);
  return v && std::holds_alternative<engine::JniObject>(*v) ? std::get<engine::JniObject>(*v) : engine::JniObject();
}

}  // namespace sdkdouble
