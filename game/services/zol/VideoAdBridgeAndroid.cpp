/*
 * Drives a Java video object from C++: tasks posted to the UI thread build it, load it and play
 * it, and they share the unit and the events with the bridge through shared pointers. Create has
 * to come first, because loading, playing and destroying do nothing until its task has stored the
 * video.
 */
#include "game/services/zol/VideoAdBridgeAndroid.h"

#include <variant>

#include "engine/platform/JniActivity.h"
#include "game/services/Loom.h"

namespace ZOL {

// Returns a copy of the handle, so the lock is not held during the Java call that follows.
engine::JniObject VideoAdBridgeAndroid::Unit::Get() {
  std::lock_guard guard(lock);
  return video;
}

void VideoAdBridgeAndroid::Create(int pid) {
  engine::JniActivity::RunOnUiThread([unit = unit_, events = events_, pid] {
    auto v = engine::JniObject::CallStatic("com.zolapps.carp.video.ZolVideoManager", "getVideo",
                                           {engine::JniActivity::ApplicationContext(), pid});
    if (!v || !std::holds_alternative<engine::JniObject>(*v)) return;
    engine::JniObject video = std::get<engine::JniObject>(*v);
    auto proxy = std::make_shared<VideoAdBridgeListenerProxy>(events);
    video.Call("setListener", {proxy->object()});
    // Stored only after the setListener call, so no load or play can reach the video before that.
    std::lock_guard guard(unit->lock);
    unit->video = video;
    unit->listenerProxy = proxy;
  });
}

// The task keeps only the pointer `method`, so the text must outlive this call, as the literals
// from Load and Play do.
void VideoAdBridgeAndroid::CallOnUiThread(const char* method, bool closeOnFailure) {
  engine::JniActivity::RunOnUiThread([unit = unit_, events = events_, method, closeOnFailure] {
    engine::JniObject video = unit->Get();
    if (!video || video.Call(method)) return;
    // The SDK threw: the video failed to load; a caller waiting for it to close gets "not rewarded".
    Loom::QueueOnMainThread([events, closeOnFailure] {
      if (events->error) events->error(kJavaExceptionCode);
      if (closeOnFailure && events->close) events->close();
    });
  });
}

void VideoAdBridgeAndroid::Load() { CallOnUiThread("load", false); }
void VideoAdBridgeAndroid::Play() { CallOnUiThread("playCarp", true); }

bool VideoAdBridgeAndroid::IsPlayable() {
  engine::JniObject video = unit_->Get();
  if (!video) return false;
  auto v = video.Call("isCarpPlayable");
  return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

void VideoAdBridgeAndroid::Destroy() {
  if (engine::JniObject video = unit_->Get()) video.Call("destroy");
}

}  // namespace ZOL
