/*
 * Ties one placement id to a bridge that serves several units: the constructor registers this
 * unit's handlers under pid_, and the destructor replaces them with empty ones.
 */
#include "game/services/zol/InterstitialAd.h"

#include "engine/core/Engine.h"
#include "game/services/zol/InterstitialAdBridge.h"

namespace ZOL {

IInterstitialAdBridge* InterstitialAdBridge::Instance() {
  if (auto* provided = engine::FindService<IInterstitialAdBridge>()) return provided;
  static InterstitialAdBridge none;
  return &none;
}

InterstitialAd::InterstitialAd(int pid) : pid_(pid), bridge_(InterstitialAdBridge::Instance()) {
  // Registered before Create, so no early event is missed; the public field is tested at call time
  // and may be assigned later.
  bridge_->OnAdDismissed(pid_, [this] {
    if (InterstitialAdDismissed) InterstitialAdDismissed();
  });
  bridge_->OnAdPresent(pid_, [this] {
    if (InterstitialAdPresent) InterstitialAdPresent();
  });
  bridge_->OnAdClicked(pid_, [this] {
    if (InterstitialAdClicked) InterstitialAdClicked();
  });
  bridge_->OnAdShowError(pid_, [this](int code) {
    if (InterstitialAdShowError) InterstitialAdShowError(code);
  });
  bridge_->Create(pid_);
}

InterstitialAd::~InterstitialAd() {
  // The registered lambdas captured this, so the bridge must drop them before the object goes.
  bridge_->OnAdDismissed(pid_, {});
  bridge_->OnAdPresent(pid_, {});
  bridge_->OnAdClicked(pid_, {});
  bridge_->OnAdShowError(pid_, {});
}

void InterstitialAd::FillAd() { bridge_->Fill(pid_); }
void InterstitialAd::ShowAd() { bridge_->Show(pid_); }

}  // namespace ZOL
