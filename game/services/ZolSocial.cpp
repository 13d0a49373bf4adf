/*
 * Requests the rating dialog right after setting the first-show time to 0; the order matters.
 */
#include "game/services/ZolSocial.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/zol/AppRater.h"

namespace QorNative::Social {

void ZolSocial::ShowRatingDialog() {
  ZOL::AppRater::SetFirstShowTime(0);
  ZOL::AppRater::ShowRatingDialog();
}

}  // namespace QorNative::Social

using QorNative::Social::ZolSocial;
ENGINE_COMPONENT(ZolSocial);
