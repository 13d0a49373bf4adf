#pragma once
#include "game/services/zol/IAppRaterBridge.h"

namespace ZOL {

/// The rating bridge in use, and the one for builds without the SDK, which shows nothing.
class AppRaterBridge : public IAppRaterBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IAppRaterBridge* Instance();
  void SetFirstShowTime(int) override {}
  void ShowRatingDialog() override {}
};

}  // namespace ZOL
