#pragma once
#include <memory>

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
  None,     // no SDK: nothing shows, nothing calls back
  Android,  // the SDK's Java classes, through the attached Java VM
};

/// The bridges of one kind, owned for as long as the engine runs and provided to it, so that every
/// SDK client class finds them. Without an installed set the do-nothing bridges answer.
class SdkBridges {
 public:
  /// Installs the bridges of `kind`; Android needs an attached Java VM (else nothing is installed).
  static SdkBridges* Install(engine::Engine& engine, SdkBridgeKind kind);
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
