/*
 * Declares static entry points for reporting progress, scores and custom events, so game code can
 * report without holding or choosing a bridge itself.
 */
#pragma once
#include <string>

namespace ZOL {

/// The SDK's analytics class.
class ZolGameAnalytics {
 public:
  static void CustomerEvent(const std::string& key);
  static void CustomerEvent(const std::string& key, const std::string& value);
  static void HighestLevel(int level);
  static void LevelStart(int level);
  static void HighestScore(float score);
  static void LevelFail(int level, float score);
  static void LevelComplete(int level, float score);
};

}  // namespace ZOL
