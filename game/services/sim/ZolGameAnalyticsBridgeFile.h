#pragma once
#include <string>

#include "game/services/zol/IZolGameAnalyticsBridge.h"

/// Desktop analytics: every event becomes one JSON object on its own line of a file in the data
/// folder (name, parameters, match time), so a tester sees what a device would report.
class ZolGameAnalyticsBridgeFile : public ZOL::IZolGameAnalyticsBridge {
 public:
  /// Appends to `path` (created when missing).
  explicit ZolGameAnalyticsBridgeFile(std::string path) : path_(std::move(path)) {}
  void CustomerEvent(const std::string& key) override;
  void CustomerEvent(const std::string& key, const std::string& value) override;
  void HighestLevel(int level) override;
  void LevelStart(int level) override;
  void HighestScore(float score) override;
  void LevelFail(int level, float score) override;
  void LevelComplete(int level, float score) override;

  const std::string& path() const { return path_; }
  /// The file's name in the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

 private:
  void Write(const std::string& name, const std::string& parametersJson);
  std::string path_;
};
