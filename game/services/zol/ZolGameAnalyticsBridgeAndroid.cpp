/*
 * Passes each analytics event to a static Java method of one wrapper class, straight from the
 * calling thread. The results are dropped, so a caller can't tell whether an event was delivered.
 */
#include "game/services/zol/ZolGameAnalyticsBridgeAndroid.h"

#include "engine/platform/JniObject.h"

namespace ZOL {

using engine::JniObject;

void ZolGameAnalyticsBridgeAndroid::CustomerEvent(const std::string& key) {
  JniObject::CallStatic(kClass, "customerEvent", {key});
}
// Shares its Java method name with the overload above; only the argument list tells the two apart.
void ZolGameAnalyticsBridgeAndroid::CustomerEvent(const std::string& key, const std::string& value) {
  JniObject::CallStatic(kClass, "customerEvent", {key, value});
}
void ZolGameAnalyticsBridgeAndroid::HighestLevel(int level) { JniObject::CallStatic(kClass, "highestLevel", {level}); }
void ZolGameAnalyticsBridgeAndroid::LevelStart(int level) { JniObject::CallStatic(kClass, "levelStart", {level}); }
void ZolGameAnalyticsBridgeAndroid::HighestScore(float score) {
  JniObject::CallStatic(kClass, "highestScore", {score});
}
// The arguments go by position: level first, then score.
void ZolGameAnalyticsBridgeAndroid::LevelFail(int level, float score) {
  JniObject::CallStatic(kClass, "levelFail", {level, score});
}
void ZolGameAnalyticsBridgeAndroid::LevelComplete(int level, float score) {
  JniObject::CallStatic(kClass, "levelComplete", {level, score});
}

}  // namespace ZOL
