#include "game/services/SocialWrapper.h"

#include "game/services/BaseSocial.h"

namespace QorNative::Social {

ISocial* SocialWrapper::Instance() {
  if (provider_)
    if (ISocial* impl = provider_()) return impl;
  return BaseSocial::Instance();
}

void SocialWrapper::SetProvider(std::function<ISocial*()> provider) { provider_ = std::move(provider); }

}  // namespace QorNative::Social
