/*
 * Connects native code to a Java VM. Attach stores the VM pointer, then caches global class
 * references and method ids that Box, Unbox and the bridge callers read afterwards, so it has to
 * succeed before any of them run. Env supplies the calling thread's JNIEnv, and ClearException
 * turns a pending Java exception into a log line. Calls in the other direction enter through
 * InvokeNative, which forwards them to JniListener::Dispatch. Without TAGALONG_HAS_JNI, Attach
 * just logs and fails, and both queries answer false.
 */
#include "engine/platform/Jni.h"

#include "engine/core/Log.h"
#include "engine/platform/JniInternal.h"
#include "engine/platform/JniListener.h"

namespace engine {

#ifdef TAGALONG_HAS_JNI
namespace jni {
namespace {

// Null means no usable VM. Env and Jni::available both test this pointer, so it must not stay set
// after a failed load.
JavaVM* vm_ = nullptr;
Bridge bridge_;
// The classes are held as global references because a local reference is valid on one thread only
// and dies when its native call returns. Keeping the class loaded also keeps its method ids valid.
struct Boxes {
  jclass integer = nullptr, floating = nullptr, boolean = nullptr, string = nullptr, object = nullptr;
  jmethodID integerOf = nullptr, intValue = nullptr, floatOf = nullptr, floatValue = nullptr;
  jmethodID booleanOf = nullptr, booleanValue = nullptr;
} boxes_;

// Promotes the local reference from FindClass to a global one and drops the local. On null,
// FindClass has left a Java exception pending; Attach clears it.
jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// Java's entry into native code, bound by LoadBridge. The id is the number JniListener::Implement
// passed to the bridge, and it selects the handler. The arguments are a local reference, so the
// JniArgs built here must not be kept after the call returns.
void JNICALL InvokeNative(JNIEnv* env, jclass, jlong id, jstring method, jobjectArray args) {
  const char* chars = env->GetStringUTFChars(method, nullptr);
  // The name is copied so that the VM's characters can be released before the handler runs.
  const std::string name = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(method, chars);
  // A C++ exception must never unwind into the Java VM.
  try {
    JniListener::Dispatch(id, name, JniArgs(env, args));
  } catch (const std::exception& e) {
    Log::Error("java listener {}: {}", name, e.what());
  } catch (...) {
    Log::Error("java listener {}: unknown exception", name);
  }
}

// Boxing never throws in practice, but the VM must be asked after every call that might.
void SettleBoxing(JNIEnv* env) {
  // Most JNI functions may not be called while an exception is pending, so it is dropped here
  // before the caller goes on.
  if (env->ExceptionCheck()) env->ExceptionClear();
}

bool LoadBoxes(JNIEnv* env) {
  boxes_.integer = GlobalClass(env, "java/lang/Integer");
  boxes_.floating = GlobalClass(env, "java/lang/Float");
  boxes_.boolean = GlobalClass(env, "java/lang/Boolean");
  boxes_.string = GlobalClass(env, "java/lang/String");
  boxes_.object = GlobalClass(env, "java/lang/Object");
  if (!boxes_.integer || !boxes_.floating || !boxes_.boolean || !boxes_.string || !boxes_.object) return false;
  // The text in parentheses lists the parameter types and what follows is the result:
  // "(I)Ljava/lang/Integer;" takes an int and returns an Integer.
  boxes_.integerOf = env->GetStaticMethodID(boxes_.integer, "valueOf", "(I)Ljava/lang/Integer;");
  boxes_.intValue = env->GetMethodID(boxes_.integer, "intValue", "()I");
  boxes_.floatOf = env->GetStaticMethodID(boxes_.floating, "valueOf", "(F)Ljava/lang/Float;");
  boxes_.floatValue = env->GetMethodID(boxes_.floating, "floatValue", "()F");
  boxes_.booleanOf = env->GetStaticMethodID(boxes_.boolean, "valueOf", "(Z)Ljava/lang/Boolean;");
  boxes_.booleanValue = env->GetMethodID(boxes_.boolean, "booleanValue", "()Z");
  return true;
}

// Resolves the static Java entry points by exact name and descriptor. A change to a signature on
// the Java side must be repeated here, or the lookup yields null and attaching fails.
bool LoadBridge(JNIEnv* env) {
  bridge_.type = GlobalClass(env, "tagalong/engine/NativeBridge");
  if (!bridge_.type) return false;
  const char* objects = "(Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;";
  bridge_.construct = env->GetStaticMethodID(bridge_.type, "construct", objects);
  bridge_.call = env->GetStaticMethodID(bridge_.type, "call",
                                        "(Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
  bridge_.callStatic = env->GetStaticMethodID(
      bridge_.type, "callStatic", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
  bridge_.getStatic =
      env->GetStaticMethodID(bridge_.type, "getStatic", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
  bridge_.implement = env->GetStaticMethodID(bridge_.type, "implement", "(Ljava/lang/String;J)Ljava/lang/Object;");
  // The descriptor has to agree with InvokeNative: J is the jlong id, then the String and the
  // Object[], with V for void. The VM adds the JNIEnv and jclass parameters itself.
  JNINativeMethod native{const_cast<char*>("invokeNative"),
                         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
                         reinterpret_cast<void*>(&InvokeNative)};
  // A method that was not found has a null id, so one missing entry point is enough to reject the
  // bridge. The native method is registered only when every id is present.
  return bridge_.construct && bridge_.call && bridge_.callStatic && bridge_.getStatic && bridge_.implement &&
         env->RegisterNatives(bridge_.type, &native, 1) == JNI_OK;
}

}  // namespace

// A JNIEnv belongs to one thread, so it is looked up on each call and must not be cached or handed
// to another thread.
JNIEnv* Env() {
  if (!vm_) return nullptr;
  JNIEnv* env = nullptr;
  // Succeeds for a thread the VM already knows, including Java's own; otherwise the thread is
  // attached below.
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
  // Threads of our own stay attached as daemons, so they never hold the VM open at exit.
  if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

const Bridge& GetBridge() { return bridge_; }

// Returns a local reference that the caller must delete. Each element is boxed by the exact
// alternative held in the variant, so {true, 3, "x"} becomes Boolean, Integer and String.
jobjectArray Box(JNIEnv* env, const std::vector<JniValue>& args) {
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(args.size()), boxes_.object, nullptr);
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays null for std::monostate, which matches no branch below, and for an empty JniObject;
    // Java then sees null in that slot.
    jobject boxed = nullptr;
    const JniValue& v = args[i];
    if (auto* b = std::get_if<bool>(&v))
      boxed = env->CallStaticObjectMethod(boxes_.boolean, boxes_.booleanOf, static_cast<jboolean>(*b));
    else if (auto* n = std::get_if<int>(&v))
      boxed = env->CallStaticObjectMethod(boxes_.integer, boxes_.integerOf, static_cast<jint>(*n));
    else if (auto* f = std::get_if<float>(&v))
      boxed = env->CallStaticObjectMethod(boxes_.floating, boxes_.floatOf, static_cast<jfloat>(*f));
    else if (auto* s = std::get_if<std::string>(&v))
      boxed = env->NewStringUTF(s->c_str());
    else if (auto* o = std::get_if<JniObject>(&v))
      boxed = o->valid() ? env->NewLocalRef(static_cast<jobject>(o->raw())) : nullptr;
    SettleBoxing(env);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), boxed);
    // The array now holds the element. Deleting the local reference on each pass keeps a long
    // argument list from filling the VM's local reference table.
    if (boxed) env->DeleteLocalRef(boxed);
  }
  return array;
}

// Consumes the reference: the caller must not use or delete a non-null `value` afterwards. Only
// the four cached types become plain values; an Integer 7 gives int 7, while a Long stays an
// object handle.
JniValue Unbox(JNIEnv* env, jobject value) {
  if (!value) return std::monostate{};
  JniValue out;
  if (env->IsInstanceOf(value, boxes_.integer)) {
    out = static_cast<int>(env->CallIntMethod(value, boxes_.intValue));
  } else if (env->IsInstanceOf(value, boxes_.floating)) {
    out = static_cast<float>(env->CallFloatMethod(value, boxes_.floatValue));
  } else if (env->IsInstanceOf(value, boxes_.boolean)) {
    // The comparison yields a real bool, so the variant takes its bool alternative instead of
    // seeing jboolean's integer type.
    out = env->CallBooleanMethod(value, boxes_.booleanValue) == JNI_TRUE;
  } else if (env->IsInstanceOf(value, boxes_.string)) {
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(value), nullptr);
    out = std::string(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(static_cast<jstring>(value), chars);
  } else {
    // FromRef takes a global reference of its own, so the handle survives the deletion of the
    // local one below.
    out = JniObject::FromRef(value);
  }
  SettleBoxing(env);
  env->DeleteLocalRef(value);
  return out;
}

// Capturing by reference is enough, because the other overload calls the function before it
// returns.
bool ClearException(JNIEnv* env, const std::string& where) {
  return ClearException(env, [&where] { return where; });
}

// Asks the object's java.lang.Class for getName, which gives the dotted form such as
// "java.lang.String". It calls Java, so no exception may be pending on entry. Any failure inside
// is cleared and leaves the name as "?".
std::string ClassName(JNIEnv* env, jobject object) {
  std::string name = "?";
  if (!object) return name;
  jclass type = env->GetObjectClass(object);
  jclass classClass = env->GetObjectClass(type);
  jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
  auto s = getName ? static_cast<jstring>(env->CallObjectMethod(type, getName)) : nullptr;
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
  } else if (s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars) name = chars;
    if (chars) env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(classClass);
  env->DeleteLocalRef(type);
  return name;
}

bool ClearException(JNIEnv* env, const std::function<std::string()>& where) {
  if (!env->ExceptionCheck()) return false;
  // The throwable has to be fetched before the clear, which forgets it, and the clear has to come
  // before toString, which is itself a Java call.
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "exception";
  if (thrown) {
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    // toString can throw too; that second exception is dropped and the text stays "exception".
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (s) {
      const char* chars = env->GetStringUTFChars(s, nullptr);
      if (chars) text = chars;
      if (chars) env->ReleaseStringUTFChars(s, chars);
      env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
  }
  // Named only now because `where` may call ClassName, which needs a clean exception state.
  const std::string site = where();
  // The key holds the site but not the exception text, so two different failures at one site share
  // a key.
  Log::WarningOnce("jni:" + site, "java call " + site + " failed: " + text);
  return true;
}

}  // namespace jni

// The pointer is stored first because Env reads it. If any step then fails, it goes back to null,
// so available() is false and Env gives null to later callers.
bool Jni::Attach(void* javaVm) {
  jni::vm_ = static_cast<JavaVM*>(javaVm);
  JNIEnv* env = jni::Env();
  if (!env || !jni::LoadBoxes(env) || !jni::LoadBridge(env)) {
    // A failed lookup leaves its exception pending, which would otherwise disturb the thread's
    // next JNI call or surface in Java.
    if (env) env->ExceptionClear();
    Log::Error("java interop: the engine's Java classes (tagalong.engine.NativeBridge) are missing");
    jni::vm_ = nullptr;
    return false;
  }
  return true;
}

bool Jni::available() { return jni::vm_ != nullptr; }
bool Jni::supported() { return true; }

#else  // a build without a JDK: no Java VM can ever be attached

// The pointer is ignored, so available() stays false whatever the caller passes.
bool Jni::Attach(void*) {
  Log::Error("java interop: this build has no JNI support");
  return false;
}
bool Jni::available() { return false; }
bool Jni::supported() { return false; }

#endif

}  // namespace engine
