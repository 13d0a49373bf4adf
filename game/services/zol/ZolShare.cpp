/*
 * Forwards a screenshot's path to the share bridge in use.
 */
#include "game/services/zol/ZolShare.h"

#include "game/services/zol/ZolShareBridge.h"

namespace ZOL {

void ZolShare::ShareScreenShot(const std::string& path) { ZolShareBridge::Instance()->ShareScreenShot(path); }

}  // namespace ZOL
