#pragma once
#include "game/services/ISocial.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Social {

/// The store rating prompt through the SDK, offered at once.
class ZolSocial : public QorUtils::SingletonBehaviour<ZolSocial>, public ISocial {
 public:
  void ShowRatingDialog() override;
};

}  // namespace QorNative::Social
