/*
 * Gives every IAnalytics method an empty body, so game code can report without first checking for
 * an SDK.
 */
#pragma once
#include "game/services/IAnalytics.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Analytics {

/// Analytics without the SDK: every report is dropped.
class BaseAnalytics : public QorUtils::SingletonBehaviour<BaseAnalytics>, public IAnalytics {
 public:
  void HighestLevel(int) override {}
  void HighestScore(int) override {}
  void LevelStart(int) override {}
  void LevelFail(int, int) override {}
  void LevelComplete(int, int) override {}
  void Report(const std::string&) override {}
  void Report(const std::string&, const std::string&) override {}
  // No start time is kept, so an unmatched TimerEnd has no effect either.
  void TimerStart(const std::string&) override {}
  void TimerEnd(const std::string&) override {}
  void SendEventWithName(const std::string&) override {}
};

}  // namespace QorNative::Analytics
