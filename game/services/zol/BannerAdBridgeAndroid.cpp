/*
 * Drives one Java banner object and skips each call while objBannerAd is empty, as it is before
 * Create or after a failed construction.
 */
#include "game/services/zol/BannerAdBridgeAndroid.h"

#include "engine/platform/JniActivity.h"
#include "game/services/Loom.h"

namespace ZOL {

void BannerAdBridgeAndroid::Create(int pid, AdPosition adPosition) {
  // The proxy shares events_, so callbacks set before or after this point both reach it.
  listenerProxy_ = std::make_unique<BannerAdBridgeListenerProxy>(events_);
  objBannerAd = engine::JniObject::New("com.zol.BannerWrapper",
                                       {engine::JniActivity::Current(), pid, adPosition == AdPosition::Bottom ? 1 : 0});
  if (objBannerAd) objBannerAd.Call("setBannerListener", {listenerProxy_->object()});
}

void BannerAdBridgeAndroid::Load() {
  if (!objBannerAd || objBannerAd.Call("load")) return;
  // The SDK threw: to the banner this is a load that failed, and its retry rule applies.
  Loom::QueueOnMainThread([events = events_] {
    // events is a shared reference, so the task works even if the bridge is gone; the callback is
    // tested here because it may be cleared while the task waits.
    if (events->error) events->error("java exception in load");
  });
}

void BannerAdBridgeAndroid::Show() {
  if (objBannerAd) objBannerAd.Call("show");
}

void BannerAdBridgeAndroid::Hide() {
  if (objBannerAd) objBannerAd.Call("hide");
}

void BannerAdBridgeAndroid::Destroy() {
  if (objBannerAd) objBannerAd.Call("destroy");
}

}  // namespace ZOL
