/*
 * Turns the game's ad requests into calls on up to three SDK ad units, and their events into
 * listener calls, music pauses and reloads. Init builds the units that the settings enable and
 * comes before any request; a unit not built stays null, and requests for it show nothing. Flags
 * link the events: an open interstitial holds a banner back until it is dismissed, and a completed
 * video marks the coming close as rewarded.
 */
#include "game/services/ZolAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/AudioManager.h"
#include "game/services/SdkConfig.h"
#include "game/services/zol/BannerAd.h"
#include "game/services/zol/InterstitialAd.h"
#include "game/services/zol/VideoAd.h"

using engine::Log;

namespace QorNative::Ads {

namespace {
void PauseMusic() { AudioManager::Instance()->PauseBGM(); }
void ResumeMusic() { AudioManager::Instance()->RemuseBGM(); }
}  // namespace

// Defined here, where the unit types are complete: the header only forward-declares them, and
// std::unique_ptr needs the full type to delete one.
ZolAdManager::ZolAdManager() = default;
ZolAdManager::~ZolAdManager() = default;

void ZolAdManager::Init() {
  if (hasInited) Log::Error("[ZolAd]重复调用初始化");
  SetupAllAd();
  hasInited = true;
}

void ZolAdManager::SetupAllAd() {
  const AdSettings& settings = SdkConfig::Instance().adSettings;
  if (settings.video_ad_enabled) SetupVideo();
  if (settings.inter_ad_enabled) SetupInterstitial();
  if (settings.banner_ad_enabled) SetupBanner();
}

void ZolAdManager::SetupVideo() {
  videoAd = std::make_unique<ZOL::VideoAd>(VIDEO_PID);
  videoAd->VideoAdError = [](int code) { Log::Info("[Video]errorMessage : {}", code); };
  videoAd->VideoAdStart = [this] {
    hasVideoRewarded = false;
    // Runs over a copy, so a listener may call OffVideoStart without invalidating the loop.
    for (auto listeners = onVideoStart; auto& [token, action] : listeners) action();
    PauseMusic();
  };
  // Completion only sets the flag; listeners learn of the reward at close, and the flag is reset
  // after they got it.
  videoAd->VideoCompleted = [this] { hasVideoRewarded = true; };
  videoAd->VideoAdClose = [this] {
    CallVideoClose(hasVideoRewarded);
    ResumeMusic();
    hasVideoRewarded = false;
  };
}

void ZolAdManager::SetupInterstitial() {
  interstitialAd = std::make_unique<ZOL::InterstitialAd>(INTERSTITIAL_PID);
  interstitialAd->FillAd();
  // A failed show runs the close callback too, so a caller waiting for the ad to end can go on.
  interstitialAd->InterstitialAdShowError = [this](int code) {
    isShowingInterstitialAD = false;
    Log::Info("[Interstitial]errorMessage : {}", code);
    if (onFullscreenClose) onFullscreenClose();
    interstitialAd->FillAd();
  };
  interstitialAd->InterstitialAdPresent = [this] {
    isShowingInterstitialAD = true;
    PauseMusic();
  };
  interstitialAd->InterstitialAdDismissed = [this] {
    ResumeMusic();
    // Must be cleared before ShowBannerAd below, which would otherwise only defer the banner
    // again.
    isShowingInterstitialAD = false;
    interstitialAd->FillAd();
    if (isBannerReadyToShow) ShowBannerAd();
    if (onFullscreenClose) onFullscreenClose();
  };
}

void ZolAdManager::SetupBanner() {
  bannerAd = std::make_unique<ZOL::BannerAd>(BANNER_PID, ZOL::AdPosition::Bottom);
  // A successful load ends in a show request, even when LoadBannerAd asked for it.
  bannerAd->BannerAdLoaded = [this] {
    loadBannerCount = 0;
    isBannerAdLoaded = true;
    ShowBannerAd();
  };
  bannerAd->BannerAdError = [this](const std::string& message) {
    Log::Info("[Banner]errorMessage : {}", message);
    isBannerAdLoaded = false;
    loadBannerCount += 1;
    // With kBannerRetries at 2, the first and second failures each load again and the third stops:
    // three attempts per explicit request.
    if (loadBannerCount <= kBannerRetries) bannerAd->LoadAd();
  };
}

void ZolAdManager::CallVideoClose(bool rewarded) {
  // A listener may remove itself while the list runs.
  for (auto listeners = onVideoClose; auto& [token, action] : listeners) action(rewarded);
}

void ZolAdManager::LoadBannerAd() {
  if (!bannerAd || isBannerAdLoaded) return;
  loadBannerCount = 0;
  bannerAd->LoadAd();
}

void ZolAdManager::LoadFullscreenAd() {
  if (interstitialAd && !isShowingInterstitialAD) interstitialAd->FillAd();
}

void ZolAdManager::LoadRewardVideoAd() {
  if (videoAd && !videoAd->IsAdPlayable()) videoAd->LoadAd();
}

void ZolAdManager::ShowBannerAd() {
  if (!bannerAd) return;
  if (isShowingInterstitialAD) {
    isBannerReadyToShow = true;
    return;
  }
  if (isBannerAdLoaded) {
    bannerAd->Show();
    return;
  }
  loadBannerCount = 0;
  bannerAd->LoadAd();  // shows when loaded
}

void ZolAdManager::HideBannerAd() {
  if (!bannerAd) return;
  bannerAd->HideAd();
  // Cancels a deferred show as well, or the next interstitial dismissal would bring the banner
  // back.
  isBannerReadyToShow = false;
}

void ZolAdManager::ShowFullscreenAd() {
  if (interstitialAd) interstitialAd->ShowAd();
}

void ZolAdManager::ShowFullscreenAd(std::function<void()> callback) {
  onFullscreenClose = std::move(callback);
  if (interstitialAd) interstitialAd->ShowAd();
}

// Plays only a video that is ready. Otherwise this just requests a load, and a later call has to
// play it.
void ZolAdManager::ShowRewardVideoAd() {
  if (!videoAd) return;
  if (videoAd->IsAdPlayable())
    videoAd->PlayAdVideo();
  else
    videoAd->LoadAd();
}

// Replaces the whole close list, listeners from OnVideoClose included; their old tokens then match
// nothing.
void ZolAdManager::ShowRewardVideoAd(std::function<void(bool)> callback) {
  onVideoClose.clear();
  if (callback) onVideoClose.emplace_back(nextToken_++, std::move(callback));
  ShowRewardVideoAd();
}

bool ZolAdManager::IsRewardVideoReady() { return videoAd && videoAd->IsAdPlayable(); }

// Both listener lists draw tokens from one counter, starting at 1, so a token is not shared
// between them.
int ZolAdManager::OnVideoStart(std::function<void()> action) {
  onVideoStart.emplace_back(nextToken_, std::move(action));
  return nextToken_++;
}

void ZolAdManager::OffVideoStart(int token) {
  std::erase_if(onVideoStart, [token](const auto& entry) { return entry.first == token; });
}

int ZolAdManager::OnVideoClose(std::function<void(bool)> action) {
  onVideoClose.emplace_back(nextToken_, std::move(action));
  return nextToken_++;
}

void ZolAdManager::OffVideoClose(int token) {
  std::erase_if(onVideoClose, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace QorNative::Ads

using QorNative::Ads::ZolAdManager;
ENGINE_COMPONENT(ZolAdManager);
