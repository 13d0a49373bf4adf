#pragma once
#include "game/services/ISocial.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Social {

/// The rating prompt without the SDK: a log line.
class BaseSocial : public QorUtils::SingletonBehaviour<BaseSocial>, public ISocial {
 public:
  void ShowRatingDialog() override;
};

}  // namespace QorNative::Social
