/*
 * Writes one log entry per rating request and returns at once, opening no dialog.
 */
#include "game/services/BaseSocial.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace QorNative::Social {

void BaseSocial::ShowRatingDialog() { engine::Log::Info("打开评星界面"); }

}  // namespace QorNative::Social

using QorNative::Social::BaseSocial;
ENGINE_COMPONENT(BaseSocial);
