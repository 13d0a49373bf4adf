#pragma once

namespace QorNative::Social {

/// The game's view of the store rating prompt.
class ISocial {
 public:
  virtual ~ISocial() = default;
  virtual void ShowRatingDialog() = 0;
};

}  // namespace QorNative::Social
