/*
 * Chooses which set of SDK bridges the game talks to and hands it to the engine. InstallForLaunch
 * turns launch flags and configuration into a bridge kind, and Install builds that set, creates
 * the Loom dispatcher and registers the bridges as services. The finished set becomes an engine
 * module, which owns the bridges while the services hold plain pointers to them.
 */
#include "game/services/SdkBridges.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Jni.h"
#include "game/services/Loom.h"
#include "game/services/sim/AdSimulator.h"
#include "game/services/sim/AdSimulatorConfig.h"
#include "game/services/sim/BannerAdBridgeSimulator.h"
#include "game/services/sim/InterstitialAdBridgeSimulator.h"
#include "game/services/sim/VideoAdBridgeSimulator.h"
#include "game/services/sim/ZolGameAnalyticsBridgeFile.h"
#include "game/services/zol/AppRaterBridgeAndroid.h"
#include "game/services/zol/BannerAdBridgeAndroid.h"
#include "game/services/zol/InterstitialAdBridgeAndroid.h"
#include "game/services/zol/VideoAdBridgeAndroid.h"
#include "game/services/zol/ZolGameAnalyticsBridgeAndroid.h"
#include "game/services/zol/ZolShareBridgeAndroid.h"

SdkBridges::SdkBridges() = default;
SdkBridges::~SdkBridges() = default;

// Asking for Android without a Java VM falls back to None before anything is built, so file
// analytics can still be added in that case.
SdkBridges* SdkBridges::Install(engine::Engine& engine, SdkBridgeKind kind, bool analyticsToFile) {
  if (kind == SdkBridgeKind::Android && !engine::Jni::available()) {
    engine::Log::Error("SDK bridges: no Java VM is attached; the SDK stays off");
    kind = SdkBridgeKind::None;
  }
  std::unique_ptr<SdkBridges> set(new SdkBridges());
  if (kind == SdkBridgeKind::Android) {
    set->banner_ = std::make_unique<ZOL::BannerAdBridgeAndroid>();
    set->interstitial_ = std::make_unique<ZOL::InterstitialAdBridgeAndroid>();
    set->video_ = std::make_unique<ZOL::VideoAdBridgeAndroid>();
    set->rater_ = std::make_unique<ZOL::AppRaterBridgeAndroid>();
    set->analytics_ = std::make_unique<ZOL::ZolGameAnalyticsBridgeAndroid>();
    set->share_ = std::make_unique<ZOL::ZolShareBridgeAndroid>();
  } else if (kind == SdkBridgeKind::Simulator) {
    // The simulator covers ads only; rating and sharing stay empty, and analytics is filled only
    // by the file option below.
    set->banner_ = std::make_unique<BannerAdBridgeSimulator>();
    set->interstitial_ = std::make_unique<InterstitialAdBridgeSimulator>();
    set->video_ = std::make_unique<VideoAdBridgeSimulator>();
    AdSimulator::RegisterCommands();
  }
  // Android already has its own analytics bridge, which the file one must not replace.
  if (analyticsToFile && kind != SdkBridgeKind::Android)
    set->analytics_ = std::make_unique<ZolGameAnalyticsBridgeFile>(engine::Device::persistentDataPath() +
                                                                   ZolGameAnalyticsBridgeFile::kFileName);
  // The dispatcher must exist before the first callback from another thread, and be made here.
  ZOL::Loom::Initialize();
  // Registering before the move below is fine: moving the unique_ptr leaves the set and its
  // bridges at the same addresses.
  set->Provide(engine);
  // A module is freed after every object, so no ad unit outlives the bridge it talks to.
  return engine.AddModule(std::move(set));
}

// Services receive raw pointers, so this set must live as long as anything that uses them.
void SdkBridges::Provide(engine::Engine& engine) {
  // Kinds left empty keep their do-nothing bridge.
  auto& services = engine.services();
  if (banner_) services.Provide<ZOL::IBannerAdBridge>(banner_.get());
  if (interstitial_) services.Provide<ZOL::IInterstitialAdBridge>(interstitial_.get());
  if (video_) services.Provide<ZOL::IVideoAdBridge>(video_.get());
  if (rater_) services.Provide<ZOL::IAppRaterBridge>(rater_.get());
  if (analytics_) services.Provide<ZOL::IZolGameAnalyticsBridge>(analytics_.get());
  if (share_) services.Provide<ZOL::IZolShareBridge>(share_.get());
}

// Matches exact lower-case names; for an unknown name it returns false and leaves `kind`
// untouched.
bool SdkBridges::KindFromName(const std::string& name, SdkBridgeKind& kind) {
  if (name == "none")
    kind = SdkBridgeKind::None;
  else if (name == "simulator")
    kind = SdkBridgeKind::Simulator;
  else if (name == "android")
    kind = SdkBridgeKind::Android;
  else
    return false;
  return true;
}

SdkBridges* SdkBridges::InstallForLaunch(engine::Engine& engine, bool headless, const std::string& adsFlag,
                                         int analyticsFlag) {
  SdkBridgeKind kind = SdkBridgeKind::Android;
  // With a Java VM attached the kind is always Android, and adsFlag is not consulted.
  if (!engine::Jni::available()) {
    const AdSimulatorConfig& config = AdSimulatorConfig::Instance();
    // A non-empty flag wins; otherwise the configuration supplies one name for headless runs and
    // another for windowed ones.
    const std::string& name = !adsFlag.empty() ? adsFlag : headless ? config.headlessBridge : config.windowBridge;
    // "android" is a readable name but cannot work without a Java VM, so it is turned down like an
    // unknown one.
    if (!KindFromName(name, kind) || kind == SdkBridgeKind::Android) {
      engine::Log::Warning("SDK bridges: '{}' is not a desktop ad bridge (none, simulator); no ads", name);
      kind = SdkBridgeKind::None;
    }
  }
  // A negative flag means unset: file analytics is then on with a window and off when headless.
  // Zero forces it off and a positive value forces it on.
  const bool analyticsToFile = analyticsFlag < 0 ? !headless : analyticsFlag > 0;
  return Install(engine, kind, analyticsToFile);
}
