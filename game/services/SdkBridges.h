#pragma once
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace ZOL {
class IBannerAdBridge;
class IInterstitialAdBridge;
class IVideoAdBridge;
class IAppRaterBridge;
class IZolGameAnalyticsBridge;
class IZolShareBridge;
}  // namespace ZOL

/// Which platform the SDK client talks to.
enum class SdkBridgeKind {
  None,       // no SDK: nothing shows, nothing calls back
  Android,    // the SDK's Java classes, through the attached Java VM
  Simulator,  // the desktop's stand-in ads, drawn over the game
};

/// The bridges of one kind, owned for as long as the engine runs and provided to it, so that every
/// SDK client class finds them. Without an installed set the do-nothing bridges answer.
class SdkBridges {
 public:
  /// Installs the bridges of `kind`; Android needs an attached Java VM (else no ad bridge is
  /// installed). With `analyticsToFile`, analytics go to the data folder's JSON-lines file instead.
  static SdkBridges* Install(engine::Engine& engine, SdkBridgeKind kind, bool analyticsToFile = false);
  /// The launcher's choice: Android whenever a Java VM is attached; otherwise `adsFlag` ("none" or
  /// "simulator") when given, else the ad settings' default for a window or a headless run.
  /// Analytics go to the file when `analyticsFlag` says so, by default only in a window.
  static SdkBridges* InstallForLaunch(engine::Engine& engine, bool headless, const std::string& adsFlag,
                                      int analyticsFlag);
  /// "none", "simulator" or "android"; nothing for another word.
  static bool KindFromName(const std::string& name, SdkBridgeKind& kind);
  ~SdkBridges();

 private:
  SdkBridges();
  void Provide(engine::Engine& engine);

  std::unique_ptr<ZOL::IBannerAdBridge> banner_;
  std::unique_ptr<ZOL::IInterstitialAdBridge> interstitial_;
  std::unique_ptr<ZOL::IVideoAdBridge> video_;
  std::unique_ptr<ZOL::IAppRaterBridge> rater_;
  std::unique_ptr<ZOL::IZolGameAnalyticsBridge> analytics_;
  std::unique_ptr<ZOL::IZolShareBridge> share_;
};
