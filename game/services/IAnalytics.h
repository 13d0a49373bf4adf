/*
 * Declares the reports the game can make about levels, scores, timings and named events, leaving
 * their handling to the implementation.
 */
#pragma once
#include <string>

namespace QorNative::Analytics {

/// The game's view of analytics.
class IAnalytics {
 public:
  // Virtual, so an implementation can be deleted through this interface.
  virtual ~IAnalytics() = default;
  virtual void HighestLevel(int level) = 0;
  virtual void HighestScore(int score) = 0;
  virtual void LevelStart(int level) = 0;
  virtual void LevelFail(int level, int score) = 0;
  virtual void LevelComplete(int level, int score) = 0;
  virtual void Report(const std::string& key) = 0;
  virtual void Report(const std::string& key, const std::string& value) = 0;
  // The key is all that ties a TimerStart to its TimerEnd.
  virtual void TimerStart(const std::string& key) = 0;
  virtual void TimerEnd(const std::string& key) = 0;
  virtual void SendEventWithName(const std::string& key) = 0;
};

}  // namespace QorNative::Analytics
