#pragma once
#include <memory>

#include "engine/platform/JniObject.h"
#include "game/services/zol/InterstitialAdBridgeListenerProxy.h"

namespace ZOL {

/// One interstitial unit on Android: its Java object and the listener the SDK calls.
struct InterstitialAdContainer {
  int interstitialAd = 0;  // the unit's placement id
  engine::JniObject bridgedInterstitialAd;
  std::shared_ptr<InterstitialAdBridgeListenerProxy> listenerProxy;
};

}  // namespace ZOL
