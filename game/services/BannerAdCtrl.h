#pragma once
#include "engine/core/Behaviour.h"

namespace QorNative::Ads {

/// Marks where the banner goes on a screen: its image only reserves the area and is made fully
/// transparent; the banner shows while this component is enabled.
class BannerAdCtrl : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V&) {}
};

}  // namespace QorNative::Ads
