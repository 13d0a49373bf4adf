/*
 * Forwards game progress and custom events to the SDK's analytics class, widening nothing but the
 * score type, from int to float. Named timers keep their start in a map, and TimerEnd sends the
 * elapsed time as an ordinary custom event.
 */
#include "game/services/ZolAnalytics.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/zol/ZolGameAnalytics.h"

using ZOL::ZolGameAnalytics;

namespace QorNative::Analytics {

int64_t ZolAnalytics::Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ZolAnalytics::HighestLevel(int level) { ZolGameAnalytics::HighestLevel(level); }
void ZolAnalytics::HighestScore(int score) { ZolGameAnalytics::HighestScore(static_cast<float>(score)); }
void ZolAnalytics::LevelStart(int level) { ZolGameAnalytics::LevelStart(level); }
void ZolAnalytics::LevelFail(int level, int score) { ZolGameAnalytics::LevelFail(level, static_cast<float>(score)); }
void ZolAnalytics::LevelComplete(int level, int score) {
  ZolGameAnalytics::LevelComplete(level, static_cast<float>(score));
}
void ZolAnalytics::Report(const std::string& key) { ZolGameAnalytics::CustomerEvent(key); }
void ZolAnalytics::Report(const std::string& key, const std::string& value) {
  ZolGameAnalytics::CustomerEvent(key, value);
}

void ZolAnalytics::TimerStart(const std::string& key) { timeSpanDic[key] = Now(); }

// A start at 1000 and an end at 4500 report "3500"; a second end at 6000 reports "5000", measured
// from the same start.
void ZolAnalytics::TimerEnd(const std::string& key) {
  auto it = timeSpanDic.find(key);
  // A key never started reports nothing and is not added to the map.
  if (it == timeSpanDic.end()) return;
  const auto duration = static_cast<int32_t>(Now() - it->second);
  engine::Log::Info("{}> duration>{}", key, duration);
  ZolGameAnalytics::CustomerEvent(key, std::to_string(duration));
}

}  // namespace QorNative::Analytics

using QorNative::Analytics::ZolAnalytics;
ENGINE_COMPONENT(ZolAnalytics);
