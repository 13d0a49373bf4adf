/*
 * Implements handles to Java objects and calls on them by member name. Each operation gets the
 * thread's JNIEnv, turns names and arguments into local references, and goes through CallBridge,
 * which checks for an exception before unboxing the result. The local references are released by
 * scope, while the handle itself shares one global reference among its copies. Without JNI,
 * handles are empty and calls give nothing.
 */
#include "engine/platform/JniObject.h"

#include "engine/platform/JniInternal.h"

namespace engine {

#ifdef TAGALONG_HAS_JNI
using namespace jni;

namespace {
/// Calls a NativeBridge entry returning an object; nothing when Java threw.
template <class Where, class... A>
std::optional<JniValue> CallBridge(JNIEnv* env, jmethodID entry, const Where& where, A... args) {
  // The arguments pass through C varargs unchecked, so their number, types and order must match
  // the entry's Java signature.
  jobject result = env->CallStaticObjectMethod(GetBridge().type, entry, args...);
  if (ClearException(env, std::function<std::string()>(where))) return std::nullopt;
  // A null result becomes an optional holding std::monostate, so void or null stays distinct from
  // std::nullopt, which means the call failed.
  return Unbox(env, result);
}

/// Names a call site once it is needed: "class.method".
auto Site(std::string where) {
  return [where = std::move(where)] { return where; };
}

/// A local String, deleted when it goes out of scope.
struct LocalString {
  LocalString(JNIEnv* e, const std::string& s) : env(e), ref(e->NewStringUTF(s.c_str())) {}
  ~LocalString() { env->DeleteLocalRef(ref); }
  JNIEnv* env;
  jstring ref;
};

// Owns the local Object[] that Box returns, so each return path releases it.
struct LocalArray {
  LocalArray(JNIEnv* e, const std::vector<JniValue>& args) : env(e), ref(Box(e, args)) {}
  ~LocalArray() { env->DeleteLocalRef(ref); }
  JNIEnv* env;
  jobjectArray ref;
};
}  // namespace

JniObject JniObject::FromRef(void* local) {
  JNIEnv* env = Env();
  JniObject o;
  if (!env || !local) return o;
  // The caller keeps its own reference and still has to delete it if it is local.
  jobject global = env->NewGlobalRef(static_cast<jobject>(local));
  // Runs on whichever thread drops the last copy; Env attaches that thread if needed. When Env
  // gives null, the release is skipped.
  o.ref_ = std::shared_ptr<void>(global, [](void* g) {
    if (JNIEnv* e = Env()) e->DeleteGlobalRef(static_cast<jobject>(g));
  });
  return o;
}

JniObject JniObject::New(const std::string& className, const std::vector<JniValue>& args) {
  JNIEnv* env = Env();
  if (!env) return {};
  LocalString name(env, className);
  LocalArray array(env, args);
  auto v = CallBridge(env, GetBridge().construct, Site(className + ".<init>"), name.ref, array.ref);
  if (!v) return {};
  // A result that unboxes to a plain value, such as a String, is not a JniObject and so gives an
  // empty handle.
  if (auto* o = std::get_if<JniObject>(&*v)) return *o;
  return {};
}

std::optional<JniValue> JniObject::GetStatic(const std::string& className, const std::string& field) {
  JNIEnv* env = Env();
  if (!env) return std::nullopt;
  LocalString name(env, className), member(env, field);
  return CallBridge(env, GetBridge().getStatic, Site(className + "." + field), name.ref, member.ref);
}

std::optional<JniValue> JniObject::CallStatic(const std::string& className, const std::string& method,
                                              const std::vector<JniValue>& args) {
  JNIEnv* env = Env();
  if (!env) return std::nullopt;
  LocalString name(env, className), member(env, method);
  LocalArray array(env, args);
  return CallBridge(env, GetBridge().callStatic, Site(className + "." + method), name.ref, member.ref, array.ref);
}

// The site function borrows the JNIEnv, the raw reference and `method`. That holds because
// CallBridge uses it on this thread before returning, and only after an exception.
std::optional<JniValue> JniObject::Call(const std::string& method, const std::vector<JniValue>& args) const {
  JNIEnv* env = Env();
  if (!env || !valid()) return std::nullopt;
  LocalString member(env, method);
  LocalArray array(env, args);
  // Two SDK classes may both have a "load": the class is part of the call site.
  auto site = [env, object = static_cast<jobject>(raw()), &method] { return ClassName(env, object) + "." + method; };
  return CallBridge(env, GetBridge().call, site, static_cast<jobject>(raw()), member.ref, array.ref);
}

// JNI counts two null references as the same object, so two empty handles compare equal while a VM
// is attached; without one the answer is false.
bool JniObject::IsSameObject(const JniObject& other) const {
  JNIEnv* env = Env();
  if (!env) return false;
  return env->IsSameObject(static_cast<jobject>(raw()), static_cast<jobject>(other.raw())) == JNI_TRUE;
}

#else

JniObject JniObject::FromRef(void*) { return {}; }
JniObject JniObject::New(const std::string&, const std::vector<JniValue>&) { return {}; }
std::optional<JniValue> JniObject::GetStatic(const std::string&, const std::string&) { return std::nullopt; }
std::optional<JniValue> JniObject::CallStatic(const std::string&, const std::string&, const std::vector<JniValue>&) {
  return std::nullopt;
}
std::optional<JniValue> JniObject::Call(const std::string&, const std::vector<JniValue>&) const { return std::nullopt; }
// Handles in this build are empty, so both pointers are null and the comparison is true.
bool JniObject::IsSameObject(const JniObject& other) const { return raw() == other.raw(); }

#endif

}  // namespace engine
