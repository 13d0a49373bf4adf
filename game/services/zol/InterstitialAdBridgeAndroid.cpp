/*
 * Keeps two maps by placement id: one for callbacks, used on the main thread, and a locked table
 * of Java objects, filled on the UI thread. Create, Fill and Show fetch the unit's events first,
 * then post a task that captures table and events as shared pointers instead of this.
 */
#include "game/services/zol/InterstitialAdBridgeAndroid.h"

#include "engine/platform/JniActivity.h"
#include "game/services/Loom.h"

namespace ZOL {

engine::JniObject InterstitialAdBridgeAndroid::Table::Find(int pid) {
  // The handle is returned by value, so callers make their Java call without holding the lock.
  std::lock_guard guard(lock);
  auto it = units.find(pid);
  return it == units.end() ? engine::JniObject() : it->second.bridgedInterstitialAd;
}

std::shared_ptr<InterstitialAdBridgeAndroid::Events> InterstitialAdBridgeAndroid::EventsOf(int pid) {
  auto& e = events_[pid];
  // Made on first use, so callbacks can be registered before Create.
  if (!e) e = std::make_shared<Events>();
  return e;
}

void InterstitialAdBridgeAndroid::Create(int pid) {
  std::shared_ptr<Events> events = EventsOf(pid);
  engine::JniActivity::RunOnUiThread([table = table_, events, pid] {
    auto proxy = std::make_shared<InterstitialAdBridgeListenerProxy>(events);
    engine::JniObject ad =
        engine::JniObject::New("com.zol.Interstitial", {engine::JniActivity::ApplicationContext(), pid});
    if (!ad) return;
    ad.Call("setInterstitialListener", {proxy->object()});
    std::lock_guard guard(table->lock);
    table->units[pid] = InterstitialAdContainer{pid, ad, proxy};
  });
}

void InterstitialAdBridgeAndroid::CallOnUiThread(int pid, const char* method, bool reportFailure) {
  std::shared_ptr<Events> events = EventsOf(pid);
  engine::JniActivity::RunOnUiThread([table = table_, events, pid, method, reportFailure] {
    engine::JniObject ad = table->Find(pid);
    // Goes on only when the unit exists, the call failed and the failure is to be reported, which
    // Show asks for and Fill does not.
    if (!ad || ad.Call(method) || !reportFailure) return;
    // The SDK threw while showing: the caller waiting for the close must still be released.
    Loom::QueueOnMainThread([events] {
      if (events->showError) events->showError(kJavaExceptionCode);
    });
  });
}

void InterstitialAdBridgeAndroid::Fill(int pid) { CallOnUiThread(pid, "fill", false); }
void InterstitialAdBridgeAndroid::Show(int pid) { CallOnUiThread(pid, "show", true); }

void InterstitialAdBridgeAndroid::Destroy(int pid) {
  if (engine::JniObject ad = table_->Find(pid)) ad.Call("destroy");
  // Find has released the lock by now; std::mutex is not recursive, so holding it across that call
  // would deadlock.
  std::lock_guard guard(table_->lock);
  table_->units.erase(pid);
}

}  // namespace ZOL
