/*
 * Hands both rating calls to the UI thread as static Java calls; hours is captured by value
 * because the lambda may run after the caller has returned.
 */
#include "game/services/zol/AppRaterBridgeAndroid.h"

#include "engine/platform/JniActivity.h"

namespace ZOL {

void AppRaterBridgeAndroid::SetFirstShowTime(int hours) {
  engine::JniActivity::RunOnUiThread(
      [hours] { engine::JniObject::CallStatic("com.grade.Grade", "setFirstShowTime", {hours}); });
}

void AppRaterBridgeAndroid::ShowRatingDialog() {
  engine::JniActivity::RunOnUiThread([] {
    engine::JniObject::CallStatic("com.grade.Grade", "showRatingDialogUntilPermit", {engine::JniActivity::Current()});
  });
}

}  // namespace ZOL
