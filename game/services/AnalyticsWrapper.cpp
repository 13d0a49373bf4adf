#include "game/services/AnalyticsWrapper.h"

#include "game/services/BaseAnalytics.h"

namespace QorNative::Analytics {

IAnalytics* AnalyticsWrapper::Instance() {
  if (provider_)
    if (IAnalytics* impl = provider_()) return impl;
  return BaseAnalytics::Instance();
}

void AnalyticsWrapper::SetProvider(std::function<IAnalytics*()> provider) { provider_ = std::move(provider); }

}  // namespace QorNative::Analytics
