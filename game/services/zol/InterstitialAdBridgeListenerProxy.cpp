/*
 * Translates Java listener method names into interstitial events on the main thread. Events
 * without arguments go through Raise, while a failed show has its own branch because it carries a
 * code. Each queued task shares ownership of Events, so it can run after the proxy is gone. Other
 * names are ignored.
 */
#include "game/services/zol/InterstitialAdBridgeListenerProxy.h"

#include "game/services/Loom.h"

namespace ZOL {

namespace {
using Events = InterstitialAdBridgeListenerProxy::Events;
// event points to a member of Events, so one function serves every void() callback: with
// &Events::present it tests and calls events->present. The member is read when the task runs, so a
// callback cleared before then is not called.
void Raise(const std::shared_ptr<Events>& events, std::function<void()> Events::*event) {
  Loom::QueueOnMainThread([events, event] {
    if ((*events).*event) ((*events).*event)();
  });
}
}  // namespace

InterstitialAdBridgeListenerProxy::InterstitialAdBridgeListenerProxy(std::shared_ptr<Events> events) {
  listener_ = engine::JniListener::Implement("com.zol.InterstitialListener",
                                             [events](const std::string& method, const engine::JniArgs& args) {
                                               if (method == "onDismissed")
                                                 Raise(events, &Events::dismissed);
                                               else if (method == "onPresent")
                                                 Raise(events, &Events::present);
                                               else if (method == "onClicked")
                                                 Raise(events, &Events::clicked);
                                               else if (method == "onShowFail")
                                                 Loom::QueueOnMainThread([events, code = args.Int(0)] {
                                                   if (events->showError) events->showError(code);
                                                 });
                                             });
}

engine::JniObject InterstitialAdBridgeListenerProxy::object() const {
  // Without a listener the result is an empty object.
  return listener_ ? listener_->object() : engine::JniObject();
}

}  // namespace ZOL
