#pragma once
// The engine's JNI plumbing, shared by the Jni*.cpp files only.
#ifdef TAGALONG_HAS_JNI
#include <jni.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JniObject.h"

namespace engine::jni {

/// This thread's JNIEnv (attaching the thread when needed), or null without a VM.
JNIEnv* Env();
/// The engine's NativeBridge class and its entry points.
struct Bridge {
  jclass type = nullptr;
  jmethodID construct = nullptr, call = nullptr, callStatic = nullptr, getStatic = nullptr, implement = nullptr;
};
const Bridge& GetBridge();
/// Boxes the arguments into a new local Object[].
jobjectArray Box(JNIEnv* env, const std::vector<JniValue>& args);
/// Unboxes a local reference (and deletes it).
JniValue Unbox(JNIEnv* env, jobject value);
/// True when a Java exception was pending: it is cleared and logged once for `where`.
bool ClearException(JNIEnv* env, const std::string& where);
/// The same, with the call site named only once the exception is cleared (naming may call Java).
bool ClearException(JNIEnv* env, const std::function<std::string()>& where);
/// The class name of a Java object ("?" when it cannot be read).
std::string ClassName(JNIEnv* env, jobject object);

}  // namespace engine::jni
#endif
