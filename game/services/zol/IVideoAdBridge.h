#pragma once
#include <functional>

namespace ZOL {

/// What the rewarded video needs from the platform. Callbacks are raised on the main thread.
class IVideoAdBridge {
 public:
  virtual ~IVideoAdBridge() = default;
  virtual void Create(int pid) = 0;
  virtual void Load() = 0;
  virtual void Play() = 0;
  virtual bool IsPlayable() = 0;
  virtual void Destroy() = 0;
  virtual void OnAdStart(std::function<void()> callback) = 0;
  virtual void OnAdPlayable(std::function<void()> callback) = 0;
  virtual void OnAdClick(std::function<void()> callback) = 0;
  virtual void OnAdClose(std::function<void()> callback) = 0;
  virtual void OnAdCompleted(std::function<void()> callback) = 0;
  virtual void OnAdEnd(std::function<void(bool isSuccessfulView, bool isCallToActionClicked)> callback) = 0;
  virtual void OnAdError(std::function<void(int errorCode)> callback) = 0;
};

}  // namespace ZOL
