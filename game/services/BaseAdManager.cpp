/*
 * Answers ad requests on the spot, running callbacks before the call returns, while one flag pairs
 * each music pause with a single resume.
 */
#include "game/services/BaseAdManager.h"

#include "engine/core/TypeRegistry.h"

namespace QorNative::Ads {

void BaseAdManager::ShowFullscreenAd() {
  if (isTestWindowOpen_) return;  // a second request must not pause the music twice
  isTestWindowOpen_ = true;
  if (pauseMusic) pauseMusic();
}

// Opens no test window and leaves the music alone.
void BaseAdManager::ShowFullscreenAd(std::function<void()> callback) {
  if (callback) callback();
}

void BaseAdManager::ShowRewardVideoAd(std::function<void(bool)> callback) {
  if (callback) callback(true);
}

void BaseAdManager::PressTestWindowButton() {
  // A press with no window open must not resume the music.
  if (!isTestWindowOpen_) return;
  isTestWindowOpen_ = false;
  if (resumeMusic) resumeMusic();
}

}  // namespace QorNative::Ads

using QorNative::Ads::BaseAdManager;
ENGINE_COMPONENT(BaseAdManager);
