#include "game/services/RewardVideoAdCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"

namespace QorNative::Ads {

void RewardVideoAdCtrl::PlayAd() {
  Analytics::AnalyticsWrapper::Instance()->Report(adTag);
  // The video may close after this button's screen is gone: the reward then goes to nobody.
  engine::Ref<RewardVideoAdCtrl> self = this;
  AdManagerWrapper::Instance()->ShowRewardVideoAd([self](bool rewarded) {
    engine::Log::Info("视频播放完成");
    if (!rewarded) return;
    if (RewardVideoAdCtrl* ctrl = self.get()) ctrl->onGetRewarded.Invoke();
    engine::Log::Info("领取奖励成功");
  });
}

}  // namespace QorNative::Ads

using QorNative::Ads::RewardVideoAdCtrl;
ENGINE_COMPONENT(RewardVideoAdCtrl);
