#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "game/services/zol/IInterstitialAdBridge.h"
#include "game/services/zol/InterstitialAdContainer.h"

namespace ZOL {

/// Interstitials on Android: "com.zol.Interstitial" objects built and driven on the UI thread,
/// kept in a table by placement id so several units coexist. A fill or show before the UI
/// thread has built the unit does nothing.
class InterstitialAdBridgeAndroid : public IInterstitialAdBridge {
 public:
  void Create(int pid) override;
  void Fill(int pid) override;
  void Show(int pid) override;
  void Destroy(int pid) override;
  void OnAdDismissed(int pid, std::function<void()> callback) override {
    EventsOf(pid)->dismissed = std::move(callback);
  }
  void OnAdPresent(int pid, std::function<void()> callback) override { EventsOf(pid)->present = std::move(callback); }
  void OnAdClicked(int pid, std::function<void()> callback) override { EventsOf(pid)->clicked = std::move(callback); }
  void OnAdShowError(int pid, std::function<void(int)> callback) override {
    EventsOf(pid)->showError = std::move(callback);
  }

  /// The code a show that threw in Java reports.
  static constexpr int kJavaExceptionCode = -1;

 private:
  using Events = InterstitialAdBridgeListenerProxy::Events;
  /// What the UI thread touches; it outlives this bridge while runnables are on their way.
  struct Table {
    std::mutex lock;
    std::map<int, InterstitialAdContainer> units;
    engine::JniObject Find(int pid);
  };
  std::shared_ptr<Events> EventsOf(int pid);
  void CallOnUiThread(int pid, const char* method, bool reportFailure);

  std::shared_ptr<Table> table_ = std::make_shared<Table>();
  std::map<int, std::shared_ptr<Events>> events_;  // main thread only
};

}  // namespace ZOL
