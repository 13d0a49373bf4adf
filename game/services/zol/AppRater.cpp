/*
 * Forwards the static rating calls to the bridge that Instance() finds, looked up on every call so
 * that a service provided later takes over.
 */
#include "game/services/zol/AppRater.h"

#include "engine/core/Engine.h"
#include "game/services/zol/AppRaterBridge.h"

namespace ZOL {

IAppRaterBridge* AppRaterBridge::Instance() {
  if (auto* provided = engine::FindService<IAppRaterBridge>()) return provided;
  // Callers get this object instead of null.
  static AppRaterBridge none;
  return &none;
}

void AppRater::SetFirstShowTime(int hours) { AppRaterBridge::Instance()->SetFirstShowTime(hours); }
void AppRater::ShowRatingDialog() { AppRaterBridge::Instance()->ShowRatingDialog(); }

}  // namespace ZOL
