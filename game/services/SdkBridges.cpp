#include "game/services/SdkBridges.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Jni.h"
#include "game/services/zol/AppRaterBridgeAndroid.h"
#include "game/services/zol/BannerAdBridgeAndroid.h"
#include "game/services/zol/InterstitialAdBridgeAndroid.h"
#include "game/services/zol/VideoAdBridgeAndroid.h"
#include "game/services/zol/ZolGameAnalyticsBridgeAndroid.h"
#include "game/services/zol/ZolShareBridgeAndroid.h"

SdkBridges::SdkBridges() = default;
SdkBridges::~SdkBridges() = default;

SdkBridges* SdkBridges::Install(engine::Engine& engine, SdkBridgeKind kind) {
  if (kind == SdkBridgeKind::None) return nullptr;
  if (kind == SdkBridgeKind::Android && !engine::Jni::available()) {
    engine::Log::Error("SDK bridges: no Java VM is attached; the SDK stays off");
    return nullptr;
  }
  std::unique_ptr<SdkBridges> set(new SdkBridges());
  set->banner_ = std::make_unique<ZOL::BannerAdBridgeAndroid>();
  set->interstitial_ = std::make_unique<ZOL::InterstitialAdBridgeAndroid>();
  set->video_ = std::make_unique<ZOL::VideoAdBridgeAndroid>();
  set->rater_ = std::make_unique<ZOL::AppRaterBridgeAndroid>();
  set->analytics_ = std::make_unique<ZOL::ZolGameAnalyticsBridgeAndroid>();
  set->share_ = std::make_unique<ZOL::ZolShareBridgeAndroid>();
  set->Provide(engine);
  // A module is freed after every object, so no ad unit outlives the bridge it talks to.
  return engine.AddModule(std::move(set));
}

void SdkBridges::Provide(engine::Engine& engine) {
  auto& services = engine.services();
  services.Provide<ZOL::IBannerAdBridge>(banner_.get());
  services.Provide<ZOL::IInterstitialAdBridge>(interstitial_.get());
  services.Provide<ZOL::IVideoAdBridge>(video_.get());
  services.Provide<ZOL::IAppRaterBridge>(rater_.get());
  services.Provide<ZOL::IZolGameAnalyticsBridge>(analytics_.get());
  services.Provide<ZOL::IZolShareBridge>(share_.get());
}
