/*
 * Picks the game's ISocial: a service registered with the engine wins, otherwise ZolSocial's
 * singleton answers.
 */
#include "game/services/SocialWrapper.h"

#include "engine/core/Engine.h"
#include "game/services/ZolSocial.h"

namespace QorNative::Social {

ISocial* SocialWrapper::Instance() {
  if (ISocial* provided = engine::FindService<ISocial>()) return provided;
  return ZolSocial::Instance();
}

}  // namespace QorNative::Social
