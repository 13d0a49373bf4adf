/*
 * Posts the share call to the UI thread, with its own copy of the path because the caller's string
 * may be gone by then.
 */
#include "game/services/zol/ZolShareBridgeAndroid.h"

#include "engine/core/Log.h"
#include "engine/platform/JniActivity.h"

namespace ZOL {

void ZolShareBridgeAndroid::ShareScreenShot(const std::string& path) {
  engine::Log::Info("==========ZolShareBridgeAndroid ShareScreenShot");
  engine::JniActivity::RunOnUiThread([path] {
    engine::Log::Info("==========CallStatic ShareScreenShot");
    engine::JniObject::CallStatic("com.share.ZolShare", "shareScreenShot", {engine::JniActivity::Current(), path});
  });
}

}  // namespace ZOL
