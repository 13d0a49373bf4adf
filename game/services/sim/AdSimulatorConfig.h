#pragma once
#include <string>

#include "game/utils/SingletonScriptable.h"

/// How the desktop stands in for the SDK: which bridge a window and a headless run use by default
/// ("simulator" or "none"), and how the simulated ads behave.
class AdSimulatorConfig : public QorUtils::SingletonScriptable<AdSimulatorConfig> {
 public:
  std::string windowBridge = "simulator";
  std::string headlessBridge = "none";  // headless runs stay silent unless a flag says otherwise
  float loadSeconds = 1.0f;             // a load or fill takes this long to answer
  float videoSeconds = 15.0f;           // length of a rewarded video
  float bannerHeight = 150.0f;          // canvas units at the bottom of the screen

  template <class V>
  void Visit(V& v) {
    v("windowBridge", windowBridge);
    v("headlessBridge", headlessBridge);
    v("loadSeconds", loadSeconds);
    v("videoSeconds", videoSeconds);
    v("bannerHeight", bannerHeight);
  }
  static const char* AssetName() { return "AdSimulatorConfig"; }
};
