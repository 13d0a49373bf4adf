#pragma once
#include <string>

#include "engine/platform/JniObject.h"

namespace engine {

/// The arguments of one Java call into a native listener, readable only during that call (on
/// the calling Java thread). Boxed numbers are unboxed; a wrong type reads as 0, false or "".
class JniArgs {
 public:
  JniArgs(void* env, void* array) : env_(env), array_(array) {}
  int size() const;
  int Int(int i) const;
  bool Bool(int i) const;
  std::string String(int i) const;
  JniObject Object(int i) const;

 private:
  void* env_;    // JNIEnv*
  void* array_;  // jobjectArray
};

}  // namespace engine
