#pragma once
#include "game/utils/SingletonScriptable.h"

/// Which ad kinds exist in this build.
struct AdSettings {
  bool inter_ad_enabled = true;
  bool banner_ad_enabled = true;
  bool video_ad_enabled = true;

  template <class V>
  void Visit(V& v) {
    v("inter_ad_enabled", inter_ad_enabled);
    v("banner_ad_enabled", banner_ad_enabled);
    v("video_ad_enabled", video_ad_enabled);
  }
};

/// The SDK settings asset, read once from "config/SdkConfig[_TapTap|_Android]".
class SdkConfig : public QorUtils::SingletonScriptable<SdkConfig> {
 public:
  AdSettings adSettings;

  template <class V>
  void Visit(V& v) {
    v("adSettings", adSettings);
  }
  static const char* AssetName() { return "SdkConfig"; }
};
