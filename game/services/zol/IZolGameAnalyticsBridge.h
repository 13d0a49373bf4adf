/*
 * Declares the progress and custom events that can be reported, so that the backend behind them
 * can be swapped.
 */
#pragma once
#include <string>

namespace ZOL {

/// What the SDK's analytics need from the platform.
class IZolGameAnalyticsBridge {
 public:
  // Virtual, so deleting through this interface also runs the implementation's destructor.
  virtual ~IZolGameAnalyticsBridge() = default;
  virtual void CustomerEvent(const std::string& key) = 0;
  virtual void CustomerEvent(const std::string& key, const std::string& value) = 0;
  virtual void HighestLevel(int level) = 0;
  virtual void LevelStart(int level) = 0;
  virtual void HighestScore(float score) = 0;
  virtual void LevelFail(int level, float score) = 0;
  virtual void LevelComplete(int level, float score) = 0;
};

}  // namespace ZOL
