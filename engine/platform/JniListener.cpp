/*
 * Lets Java call native handlers through proxy objects. Implement files a handler under a fresh id
 * and has the bridge build a proxy carrying that id; a later Java call brings the id back to
 * Dispatch, which finds the handler and runs it. JniArgs unboxes the arguments on demand during
 * that call. Without JNI, Implement gives null and the readers give their defaults.
 */
#include "engine/platform/JniListener.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/JniInternal.h"

namespace engine {

namespace {
// Java threads look handlers up by id while the main thread adds and removes them.
std::mutex handlersLock;
// Shared ownership lets Dispatch keep a handler alive after its map entry is erased.
std::map<int64_t, std::shared_ptr<JniListener::Handler>> handlers;
}  // namespace

void JniListener::Dispatch(int64_t id, const std::string& method, const JniArgs& args) {
  std::shared_ptr<Handler> handler;
  {
    // Held for the lookup only. The handler runs unlocked, so it may create or destroy listeners,
    // even its own, without deadlocking on this mutex.
    std::lock_guard lock(handlersLock);
    auto it = handlers.find(id);
    if (it == handlers.end()) return;
    handler = it->second;
  }
  (*handler)(method, args);
}

// Stops later lookups but does not wait for a handler already running on another thread, so
// whatever the handler captured must outlive such a call.
JniListener::~JniListener() {
  std::lock_guard lock(handlersLock);
  handlers.erase(id_);
}

#ifdef TAGALONG_HAS_JNI
using namespace jni;

namespace {
int64_t nextId = 1;  // guarded by handlersLock
}  // namespace

std::unique_ptr<JniListener> JniListener::Implement(const std::string& interfaceName, Handler handler) {
  JNIEnv* env = Env();
  if (!env) return nullptr;
  int64_t id = 0;
  {
    // Registered before the proxy exists, so a call can find its handler as soon as Java has the
    // id.
    std::lock_guard lock(handlersLock);
    id = nextId++;
    handlers[id] = std::make_shared<Handler>(std::move(handler));
  }
  jstring name = env->NewStringUTF(interfaceName.c_str());
  jobject proxy = env->CallStaticObjectMethod(GetBridge().type, GetBridge().implement, name, static_cast<jlong>(id));
  env->DeleteLocalRef(name);
  // The exception test comes first so that a pending exception is cleared even when the proxy is
  // null. Erasing the entry frees the handler and its captures.
  if (ClearException(env, interfaceName + " listener") || !proxy) {
    std::lock_guard lock(handlersLock);
    handlers.erase(id);
    return nullptr;
  }
  JniObject object = JniObject::FromRef(proxy);
  env->DeleteLocalRef(proxy);
  return std::unique_ptr<JniListener>(new JniListener(id, std::move(object)));
}

int JniArgs::size() const {
  return array_ ? static_cast<JNIEnv*>(env_)->GetArrayLength(static_cast<jobjectArray>(array_)) : 0;
}

namespace {
// An index outside 0 to size - 1 gives std::monostate, which each reader below turns into its
// default.
JniValue Element(void* env, void* array, int i, int size) {
  if (i < 0 || i >= size) return std::monostate{};
  auto* e = static_cast<JNIEnv*>(env);
  return Unbox(e, e->GetObjectArrayElement(static_cast<jobjectArray>(array), i));
}
}  // namespace

// No conversion between number types: a Float 2.5 read here gives 0, not 2.
int JniArgs::Int(int i) const {
  JniValue v = Element(env_, array_, i, size());
  return std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
}
bool JniArgs::Bool(int i) const {
  JniValue v = Element(env_, array_, i, size());
  return std::holds_alternative<bool>(v) && std::get<bool>(v);
}
std::string JniArgs::String(int i) const {
  JniValue v = Element(env_, array_, i, size());
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}
JniObject JniArgs::Object(int i) const {
  JniValue v = Element(env_, array_, i, size());
  return std::holds_alternative<JniObject>(v) ? std::get<JniObject>(v) : JniObject();
}

#else

std::unique_ptr<JniListener> JniListener::Implement(const std::string&, Handler) { return nullptr; }
int JniArgs::size() const { return 0; }
int JniArgs::Int(int) const { return 0; }
bool JniArgs::Bool(int) const { return false; }
std::string JniArgs::String(int) const { return {}; }
JniObject JniArgs::Object(int) const { return {}; }

#endif

}  // namespace engine
