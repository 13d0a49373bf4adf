#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace QorNative::Ads {

/// A button's rewarded video: PlayAd reports the button's tag, shows a video and, when it was
/// watched to the end, runs the reward actions.
class RewardVideoAdCtrl : public engine::Behaviour {
 public:
  std::string adTag = "default";  // the analytics event reported when the button is pressed
  engine::UiEvent<> onGetRewarded;

  /// The button's action.
  void PlayAd();

  template <class V>
  void Visit(V& v) {
    v("adTag", adTag);
  }
};

}  // namespace QorNative::Ads
