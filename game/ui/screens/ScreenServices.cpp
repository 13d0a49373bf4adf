#include "game/ui/screens/ScreenServices.h"

#include "game/flow/AudioManager.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"

void PlayButtonSound(const std::string& name) { AudioManager::Instance()->Play(name, 1.0f); }

void ReportEvent(const std::string& name) { QorNative::Analytics::AnalyticsWrapper::Instance()->Report(name); }

void RequestRewardVideo(std::function<void(bool)> done) {
  QorNative::Ads::AdManagerWrapper::Instance()->ShowRewardVideoAd(std::move(done));
}
