#pragma once
#include <functional>

namespace ZOL {

class IVideoAdBridge;

/// The SDK's rewarded video unit. Its events are raised on the main thread; a video watched to
/// the end reports VideoCompleted before VideoAdClose.
class VideoAd {
 public:
  explicit VideoAd(int pid);
  ~VideoAd();
  VideoAd(const VideoAd&) = delete;
  VideoAd& operator=(const VideoAd&) = delete;

  void LoadAd();
  void PlayAdVideo();
  bool IsAdPlayable();

  std::function<void()> VideoAdStart;
  std::function<void()> VideoAdPlayable;
  std::function<void()> VideoAdClick;
  std::function<void()> VideoAdClose;
  std::function<void()> VideoCompleted;
  std::function<void(bool isSuccessfulView, bool isCallToActionClicked)> VideoAdEnd;
  std::function<void(int errorCode)> VideoAdError;

 private:
  IVideoAdBridge* bridge_;
};

}  // namespace ZOL
