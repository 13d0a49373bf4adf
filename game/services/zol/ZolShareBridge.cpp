/*
 * Picks the provided share bridge, or a shared one that does nothing.
 */
#include "game/services/zol/ZolShareBridge.h"

#include "engine/core/Engine.h"

namespace ZOL {

IZolShareBridge* ZolShareBridge::Instance() {
  if (auto* provided = engine::FindService<IZolShareBridge>()) return provided;
  static ZolShareBridge none;
  return &none;
}

}  // namespace ZOL
