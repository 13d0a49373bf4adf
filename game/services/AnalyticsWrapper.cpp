/*
 * Picks the analytics implementation on every call and caches nothing, so callers should ask again
 * rather than keep the pointer.
 */
#include "game/services/AnalyticsWrapper.h"

#include "engine/core/Engine.h"
#include "game/services/ZolAnalytics.h"

namespace QorNative::Analytics {

IAnalytics* AnalyticsWrapper::Instance() {
  if (IAnalytics* provided = engine::FindService<IAnalytics>()) return provided;
  return ZolAnalytics::Instance();
}

}  // namespace QorNative::Analytics
