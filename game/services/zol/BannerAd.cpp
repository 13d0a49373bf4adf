/*
 * Connects one banner's public event fields to the bridge, which it uses but does not own.
 */
#include "game/services/zol/BannerAd.h"

#include "engine/core/Engine.h"
#include "game/services/zol/BannerAdBridge.h"

namespace ZOL {

IBannerAdBridge* BannerAdBridge::Instance() {
  if (auto* provided = engine::FindService<IBannerAdBridge>()) return provided;
  static BannerAdBridge none;
  return &none;
}

// Handlers are registered before Create so that an event raised early finds them. Each one tests
// its public field when it fires, so the fields can be assigned after construction.
BannerAd::BannerAd(int pid, AdPosition adPosition) : bridge_(BannerAdBridge::Instance()) {
  bridge_->OnAdLoaded([this] {
    if (BannerAdLoaded) BannerAdLoaded();
  });
  bridge_->OnAdClicked([this] {
    if (BannerAdClicked) BannerAdClicked();
  });
  bridge_->OnAdError([this](const std::string& message) {
    if (BannerAdError) BannerAdError(message);
  });
  bridge_->Create(pid, adPosition);
}

BannerAd::~BannerAd() {
  // The bridge outlives this unit; later callbacks must find nobody rather than a dead object.
  bridge_->OnAdLoaded({});
  bridge_->OnAdClicked({});
  bridge_->OnAdError({});
}

void BannerAd::LoadAd() { bridge_->Load(); }
void BannerAd::Show() { bridge_->Show(); }
void BannerAd::HideAd() { bridge_->Hide(); }

}  // namespace ZOL
