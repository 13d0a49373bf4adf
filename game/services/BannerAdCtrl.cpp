/*
 * Ties the banner to this component's enabled state: enabling asks the current ad manager to show
 * it, disabling asks it to hide.
 */
#include "game/services/BannerAdCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/services/AdManagerWrapper.h"

namespace QorNative::Ads {

void BannerAdCtrl::Awake() {
  // Only alpha changes; an object without an image is accepted.
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color.a = 0.0f;
}

void BannerAdCtrl::OnEnable() { AdManagerWrapper::Instance()->ShowBannerAd(); }
void BannerAdCtrl::OnDisable() { AdManagerWrapper::Instance()->HideBannerAd(); }

}  // namespace QorNative::Ads

using QorNative::Ads::BannerAdCtrl;
ENGINE_COMPONENT(BannerAdCtrl);
