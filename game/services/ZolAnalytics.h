#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game/services/IAnalytics.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Analytics {

/// Analytics through the SDK's analytics class, plus named timers reported as durations.
class ZolAnalytics : public QorUtils::SingletonBehaviour<ZolAnalytics>, public IAnalytics {
 public:
  void HighestLevel(int level) override;
  void HighestScore(int score) override;
  void LevelStart(int level) override;
  void LevelFail(int level, int score) override;
  void LevelComplete(int level, int score) override;
  void Report(const std::string& key) override;
  void Report(const std::string& key, const std::string& value) override;
  /// Starts (or restarts) the timer `key`.
  void TimerStart(const std::string& key) override;
  /// Reports the milliseconds since TimerStart(key) as the event's value; the start stays.
  void TimerEnd(const std::string& key) override;
  void SendEventWithName(const std::string&) override {}

  /// Timer starts, milliseconds since 1970-01-01 00:00 UTC.
  std::map<std::string, int64_t> timeSpanDic;
  /// Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t Now();
};

}  // namespace QorNative::Analytics
