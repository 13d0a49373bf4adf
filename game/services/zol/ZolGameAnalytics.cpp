/*
 * Forwards the static analytics calls to whichever bridge is in use, and also holds the lookup
 * that chooses it. The bridge is looked up again on each call, so nothing is cached here and the
 * caller needs no setup first.
 */
#include "game/services/zol/ZolGameAnalytics.h"

#include "engine/core/Engine.h"
#include "game/services/zol/ZolGameAnalyticsBridge.h"

namespace ZOL {

// The fallback is built once, on the first call that finds no provided service. It stays owned
// here, so callers must not delete the pointer.
IZolGameAnalyticsBridge* ZolGameAnalyticsBridge::Instance() {
  if (auto* provided = engine::FindService<IZolGameAnalyticsBridge>()) return provided;
  static ZolGameAnalyticsBridge none;
  return &none;
}

void ZolGameAnalytics::CustomerEvent(const std::string& key) { ZolGameAnalyticsBridge::Instance()->CustomerEvent(key); }
void ZolGameAnalytics::CustomerEvent(const std::string& key, const std::string& value) {
  ZolGameAnalyticsBridge::Instance()->CustomerEvent(key, value);
}
void ZolGameAnalytics::HighestLevel(int level) { ZolGameAnalyticsBridge::Instance()->HighestLevel(level); }
void ZolGameAnalytics::LevelStart(int level) { ZolGameAnalyticsBridge::Instance()->LevelStart(level); }
void ZolGameAnalytics::HighestScore(float score) { ZolGameAnalyticsBridge::Instance()->HighestScore(score); }
void ZolGameAnalytics::LevelFail(int level, float score) {
  ZolGameAnalyticsBridge::Instance()->LevelFail(level, score);
}
void ZolGameAnalytics::LevelComplete(int level, float score) {
  ZolGameAnalyticsBridge::Instance()->LevelComplete(level, score);
}

}  // namespace ZOL
