#pragma once
#include <functional>

namespace ZOL {

/// What interstitial units need from the platform; several units coexist, told apart by their
/// placement id. Callbacks are raised on the main thread.
class IInterstitialAdBridge {
 public:
  virtual ~IInterstitialAdBridge() = default;
  virtual void Create(int pid) = 0;
  virtual void Fill(int pid) = 0;
  virtual void Show(int pid) = 0;
  virtual void Destroy(int pid) = 0;
  virtual void OnAdDismissed(int pid, std::function<void()> callback) = 0;
  virtual void OnAdPresent(int pid, std::function<void()> callback) = 0;
  virtual void OnAdClicked(int pid, std::function<void()> callback) = 0;
  virtual void OnAdShowError(int pid, std::function<void(int errorCode)> callback) = 0;
};

}  // namespace ZOL
