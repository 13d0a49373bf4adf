#pragma once
#include <memory>
#include <mutex>

#include "engine/platform/JniObject.h"
#include "game/services/zol/IVideoAdBridge.h"
#include "game/services/zol/VideoAdBridgeListenerProxy.h"

namespace ZOL {

/// The rewarded video on Android: the object "com.zolapps.carp.video.ZolVideoManager" gives,
/// built and driven on the UI thread; whether it can play is asked directly.
class VideoAdBridgeAndroid : public IVideoAdBridge {
 public:
  void Create(int pid) override;
  void Load() override;
  void Play() override;
  /// False while the UI thread has not built the video yet.
  bool IsPlayable() override;
  void Destroy() override;
  void OnAdStart(std::function<void()> c) override { events_->start = std::move(c); }
  void OnAdPlayable(std::function<void()> c) override { events_->playable = std::move(c); }
  void OnAdClick(std::function<void()> c) override { events_->click = std::move(c); }
  void OnAdClose(std::function<void()> c) override { events_->close = std::move(c); }
  void OnAdCompleted(std::function<void()> c) override { events_->completed = std::move(c); }
  void OnAdEnd(std::function<void(bool, bool)> c) override { events_->end = std::move(c); }
  void OnAdError(std::function<void(int)> c) override { events_->error = std::move(c); }

  /// The code a load or play that threw in Java reports.
  static constexpr int kJavaExceptionCode = -1;

 private:
  using Events = VideoAdBridgeListenerProxy::Events;
  /// What the UI thread writes and the main thread reads.
  struct Unit {
    std::mutex lock;
    engine::JniObject video;
    std::shared_ptr<VideoAdBridgeListenerProxy> listenerProxy;
    engine::JniObject Get();
  };
  void CallOnUiThread(const char* method, bool closeOnFailure);

  std::shared_ptr<Events> events_ = std::make_shared<Events>();
  std::shared_ptr<Unit> unit_ = std::make_shared<Unit>();
};

}  // namespace ZOL
