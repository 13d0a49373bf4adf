/*
 * Picks the ad implementation anew on every call, so a service provided later takes over from the
 * SDK one.
 */
#include "game/services/AdManagerWrapper.h"

#include "engine/core/Engine.h"
#include "game/services/ZolAdManager.h"

namespace QorNative::Ads {

IADManager* AdManagerWrapper::Instance() {
  if (IADManager* provided = engine::FindService<IADManager>()) return provided;
  return ZolAdManager::Instance();
}

}  // namespace QorNative::Ads
