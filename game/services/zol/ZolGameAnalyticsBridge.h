#pragma once
#include "game/services/zol/IZolGameAnalyticsBridge.h"

namespace ZOL {

/// The analytics bridge in use, and the one for builds without the SDK, which reports nothing.
class ZolGameAnalyticsBridge : public IZolGameAnalyticsBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IZolGameAnalyticsBridge* Instance();
  void CustomerEvent(const std::string&) override {}
  void CustomerEvent(const std::string&, const std::string&) override {}
  void HighestLevel(int) override {}
  void LevelStart(int) override {}
  void HighestScore(float) override {}
  void LevelFail(int, float) override {}
  void LevelComplete(int, float) override {}
};

}  // namespace ZOL
