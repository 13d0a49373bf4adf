/*
 * Translates the method names the Java listener receives into banner events. The listener's lambda
 * only picks the event and queues a task; the task reads the callback from the shared Events and
 * calls it. Other method names are ignored.
 */
#include "game/services/zol/BannerAdBridgeListenerProxy.h"

#include "game/services/Loom.h"

namespace ZOL {

BannerAdBridgeListenerProxy::BannerAdBridgeListenerProxy(std::shared_ptr<Events> events) {
  // The lambda holds its own reference to events and does not use the proxy itself.
  listener_ = engine::JniListener::Implement("com.zol.BannerListener",
                                             [events](const std::string& method, const engine::JniArgs& args) {
                                               if (method == "onLoaded") {
                                                 Loom::QueueOnMainThread([events] {
                                                   // Tested when the task runs, since the callback may
                                                   // be cleared while it waits.
                                                   if (events->loaded) events->loaded();
                                                 });
                                               } else if (method == "onClick") {
                                                 Loom::QueueOnMainThread([events] {
                                                   if (events->clicked) events->clicked();
                                                 });
                                               } else if (method == "onError") {
                                                 // The message is taken from args before queueing,
                                                 // because args is a reference that belongs to this
                                                 // call.
                                                 Loom::QueueOnMainThread([events, message = args.String(0)] {
                                                   if (events->error) events->error(message);
                                                 });
                                               }
                                             });
}

engine::JniObject BannerAdBridgeListenerProxy::object() const {
  return listener_ ? listener_->object() : engine::JniObject();
}

}  // namespace ZOL
