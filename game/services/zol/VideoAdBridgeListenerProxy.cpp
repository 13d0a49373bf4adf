/*
 * Turns the Java listener's calls into the game's events. Each call is matched by its method name,
 * any result values are read on the calling thread, and a task queued through Loom then runs the
 * handler on the main thread. The tasks share ownership of the events, so they don't depend on the
 * proxy still existing.
 */
#include "game/services/zol/VideoAdBridgeListenerProxy.h"

#include <variant>

#include "game/services/Loom.h"

namespace ZOL {

namespace {
using Events = VideoAdBridgeListenerProxy::Events;

// The handler is looked up when the queued task runs, so one set or replaced in the meantime is
// the one called; an empty one is skipped.
void Raise(const std::shared_ptr<Events>& events, std::function<void()> Events::*event) {
  Loom::QueueOnMainThread([events, event] {
    if ((*events).*event) ((*events).*event)();
  });
}

// A failed call or a result of another type gives T{}: false for the onEnd flags, 0 for the error
// code.
template <class T>
T Read(const engine::JniObject& object, const char* method) {
  auto v = object.Call(method);
  return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}

// Method names that match no branch are ignored.
void HandleCall(const std::shared_ptr<Events>& events, const std::string& method, const engine::JniArgs& args) {
  if (method == "onStart") {
    Raise(events, &Events::start);
  } else if (method == "onPlayable") {
    Raise(events, &Events::playable);
  } else if (method == "onClick") {
    Raise(events, &Events::click);
  } else if (method == "onClose") {
    Raise(events, &Events::close);
  } else if (method == "onCompleted") {
    Raise(events, &Events::completed);
  } else if (method == "onEnd") {
    // The SDK may reuse the result object once this call returns: read it now.
    engine::JniObject result = args.Object(0);
    const bool successful = Read<bool>(result, "isSuccessfulView");
    const bool clicked = Read<bool>(result, "isCallToActionClicked");
    Loom::QueueOnMainThread([events, successful, clicked] {
      if (events->end) events->end(successful, clicked);
    });
  } else if (method == "onError") {
    const int code = Read<int>(args.Object(0), "getErrorCode");
    Loom::QueueOnMainThread([events, code] {
      if (events->error) events->error(code);
    });
  }
}
}  // namespace

VideoAdBridgeListenerProxy::VideoAdBridgeListenerProxy(std::shared_ptr<Events> events) {
  listener_ = engine::JniListener::Implement(
      "com.zolapps.carp.video.ZolVideoListener",
      [events](const std::string& method, const engine::JniArgs& args) { HandleCall(events, method, args); });
}

engine::JniObject VideoAdBridgeListenerProxy::object() const {
  return listener_ ? listener_->object() : engine::JniObject();
}

}  // namespace ZOL
