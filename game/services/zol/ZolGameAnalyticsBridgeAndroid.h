#pragma once
#include "game/services/zol/IZolGameAnalyticsBridge.h"

namespace ZOL {

/// Analytics on Android: static calls of "com.logevent.ga.GameAnalyticsWrapper" on the calling thread.
class ZolGameAnalyticsBridgeAndroid : public IZolGameAnalyticsBridge {
 public:
  void CustomerEvent(const std::string& key) override;
  void CustomerEvent(const std::string& key, const std::string& value) override;
  void HighestLevel(int level) override;
  void LevelStart(int level) override;
  void HighestScore(float score) override;
  void LevelFail(int level, float score) override;
  void LevelComplete(int level, float score) override;

  static constexpr const char* kClass = "com.logevent.ga.GameAnalyticsWrapper";
};

}  // namespace ZOL
