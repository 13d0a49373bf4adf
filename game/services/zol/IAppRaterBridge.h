#pragma once

namespace ZOL {

/// What the store rating prompt needs from the platform.
class IAppRaterBridge {
 public:
  virtual ~IAppRaterBridge() = default;
  virtual void SetFirstShowTime(int hours) = 0;
  virtual void ShowRatingDialog() = 0;
};

}  // namespace ZOL
