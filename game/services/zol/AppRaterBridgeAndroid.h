#pragma once
#include "game/services/zol/IAppRaterBridge.h"

namespace ZOL {

/// The rating prompt on Android: "com.grade.Grade", called on the UI thread.
class AppRaterBridgeAndroid : public IAppRaterBridge {
 public:
  void SetFirstShowTime(int hours) override;
  void ShowRatingDialog() override;
};

}  // namespace ZOL
