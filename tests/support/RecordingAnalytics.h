/*
 * Stands in for the analytics service in tests by logging single-key reports to a list, which a
 * test can read directly or tally with Count.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/services/IAnalytics.h"

/// An analytics double for tests: keeps every one-key report, in order, and ignores the rest.
struct RecordingAnalytics : QorNative::Analytics::IAnalytics {
  std::vector<std::string> reports;
  void HighestLevel(int) override {}
  void HighestScore(int) override {}
  void LevelStart(int) override {}
  void LevelFail(int, int) override {}
  void LevelComplete(int, int) override {}
  void Report(const std::string& key) override { reports.push_back(key); }
  // Leaves `reports` alone, so an event sent with a second argument never shows up in Count.
  void Report(const std::string&, const std::string&) override {}
  void TimerStart(const std::string&) override {}
  void TimerEnd(const std::string&) override {}
  void SendEventWithName(const std::string&) override {}
  // Counts exact matches; an unreported key gives 0.
  int Count(const std::string& key) const { return static_cast<int>(std::count(reports.begin(), reports.end(), key)); }
};
