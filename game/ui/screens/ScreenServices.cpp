#include "game/ui/screens/ScreenServices.h"

#include "game/flow/AudioManager.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"

void PlayButtonSound(const std::string& name) { AudioManager::Instance()->Play(name, 1.0f); }

void ReportEvent(const std::string& name) { QorNative::Analytics::AnalyticsWrapper::Instance()->Report(name); }

void RequestRewardVideo(std::function<void(bool)> done) {
  QorNative::Ads::IADManager* ads = QorNative::Ads::AdManagerWrapper::Instance();
  // No video to show now: the answer is no at once, or the window would wait for it for ever.
  if (!ads || !ads->IsRewardVideoReady()) {
    if (done) done(false);
    return;
  }
  ads->ShowRewardVideoAd(std::move(done));
}
