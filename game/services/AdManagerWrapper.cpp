#include "game/services/AdManagerWrapper.h"

#include "game/services/BaseAdManager.h"

namespace QorNative::Ads {

IADManager* AdManagerWrapper::Instance() {
  if (provider_)
    if (IADManager* impl = provider_()) return impl;
  return BaseAdManager::Instance();
}

void AdManagerWrapper::SetProvider(std::function<IADManager*()> provider) { provider_ = std::move(provider); }

}  // namespace QorNative::Ads
