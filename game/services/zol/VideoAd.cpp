/*
 * Connects one video's public event fields to the bridge: the constructor registers a forwarder
 * for each field, and the destructor replaces them with empty functions.
 */
#include "game/services/zol/VideoAd.h"

#include "engine/core/Engine.h"
#include "game/services/zol/VideoAdBridge.h"

namespace ZOL {

IVideoAdBridge* VideoAdBridge::Instance() {
  if (auto* provided = engine::FindService<IVideoAdBridge>()) return provided;
  static VideoAdBridge none;
  return &none;
}

namespace {
// Captures the field by reference, so a handler assigned later is found. A... follows the event's
// signature: for VideoAdEnd the forwarder takes two bools.
template <class... A>
std::function<void(A...)> Forward(std::function<void(A...)>& event) {
  return [&event](A... a) {
    if (event) event(a...);
  };
}
}  // namespace

VideoAd::VideoAd(int pid) : bridge_(VideoAdBridge::Instance()) {
  bridge_->OnAdStart(Forward(VideoAdStart));
  bridge_->OnAdPlayable(Forward(VideoAdPlayable));
  bridge_->OnAdClick(Forward(VideoAdClick));
  bridge_->OnAdClose(Forward(VideoAdClose));
  bridge_->OnAdCompleted(Forward(VideoCompleted));
  bridge_->OnAdEnd(Forward(VideoAdEnd));
  bridge_->OnAdError(Forward(VideoAdError));
  // Last, because a bridge may start loading inside Create and the handlers must be in place by
  // then.
  bridge_->Create(pid);
}

VideoAd::~VideoAd() {
  // Each forwarder refers to a field of this object, so none may stay behind in the bridge.
  bridge_->OnAdStart({});
  bridge_->OnAdPlayable({});
  bridge_->OnAdClick({});
  bridge_->OnAdClose({});
  bridge_->OnAdCompleted({});
  bridge_->OnAdEnd({});
  bridge_->OnAdError({});
}

void VideoAd::LoadAd() { bridge_->Load(); }
void VideoAd::PlayAdVideo() { bridge_->Play(); }
bool VideoAd::IsAdPlayable() { return bridge_->IsPlayable(); }

}  // namespace ZOL
