/*
 * Turns each analytics event into one line of JSON. The public methods pack their arguments into
 * the text of a small object and hand it to Write, which parses it, adds the name and match time,
 * and appends the line to path_. The file is opened anew for each event, so no stream is held
 * between calls.
 */
#include "game/services/sim/ZolGameAnalyticsBridgeFile.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/LevelManager.h"

using nlohmann::ordered_json;

namespace {
/// Seconds into the running match, or null between matches.
ordered_json MatchTime() {
  LevelManager* level = LevelManager::Instance();
  // nullptr becomes JSON null, so matchTime is present on every line.
  if (!level || !level->GameReady) return nullptr;
  return level->timer.ElapseTime();
}
}  // namespace

void ZolGameAnalyticsBridgeFile::Write(const std::string& name, const std::string& parametersJson) {
  ordered_json line;
  line["name"] = name;
  // parse throws on malformed text, so callers must pass valid JSON. Parsing nests the parameters
  // as an object instead of an escaped string.
  line["parameters"] = ordered_json::parse(parametersJson);
  line["matchTime"] = MatchTime();
  std::ofstream out(path_, std::ios::app);
  if (!out) {
    engine::Log::WarningOnce("analytics-file", "analytics: cannot write " + path_);
    return;
  }
  // Keys and values are the game's own, but dump() escapes them so every line stays one object.
  out << line.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

void ZolGameAnalyticsBridgeFile::CustomerEvent(const std::string& key) { Write(key, "{}"); }

void ZolGameAnalyticsBridgeFile::CustomerEvent(const std::string& key, const std::string& value) {
  // Invalid UTF-8 in the value is replaced, where a default dump would throw.
  Write(key, ordered_json{{"value", value}}.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

void ZolGameAnalyticsBridgeFile::HighestLevel(int level) {
  Write("highestLevel", ordered_json{{"level", level}}.dump());
}
void ZolGameAnalyticsBridgeFile::LevelStart(int level) { Write("levelStart", ordered_json{{"level", level}}.dump()); }
void ZolGameAnalyticsBridgeFile::HighestScore(float score) {
  Write("highestScore", ordered_json{{"score", score}}.dump());
}
void ZolGameAnalyticsBridgeFile::LevelFail(int level, float score) {
  // LevelFail(3, 1.5f) writes the name levelFail with parameters {"level":3,"score":1.5}.
  Write("levelFail", ordered_json{{"level", level}, {"score", score}}.dump());
}
void ZolGameAnalyticsBridgeFile::LevelComplete(int level, float score) {
  Write("levelComplete", ordered_json{{"level", level}, {"score", score}}.dump());
}
