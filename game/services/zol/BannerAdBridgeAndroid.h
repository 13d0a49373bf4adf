/*
 * Holds the state behind an Android banner: the Java object, the listener proxy and the events
 * that bridge and proxy share. The setters write callbacks into that shared struct, and queued
 * main-thread tasks read them from it, so replacing or clearing a callback also affects events
 * already on their way.
 */
#pragma once
#include <memory>

#include "engine/platform/JniObject.h"
#include "game/services/zol/BannerAdBridgeListenerProxy.h"
#include "game/services/zol/IBannerAdBridge.h"

namespace ZOL {

/// The banner on Android: "com.zol.BannerWrapper", called on the main thread.
class BannerAdBridgeAndroid : public IBannerAdBridge {
 public:
  void Create(int pid, AdPosition adPosition) override;
  void Load() override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  void OnAdLoaded(std::function<void()> callback) override { events_->loaded = std::move(callback); }
  void OnAdClicked(std::function<void()> callback) override { events_->clicked = std::move(callback); }
  void OnAdError(std::function<void(const std::string&)> callback) override { events_->error = std::move(callback); }

  engine::JniObject objBannerAd;

 private:
  // Made with the bridge, so callbacks can be registered before Create.
  std::shared_ptr<BannerAdBridgeListenerProxy::Events> events_ =
      std::make_shared<BannerAdBridgeListenerProxy::Events>();
  std::unique_ptr<BannerAdBridgeListenerProxy> listenerProxy_;
};

}  // namespace ZOL
