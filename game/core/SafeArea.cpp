/*
 * Forwards the safe-ring test to the scene's WeedRingManager, looked up anew on each call, so
 * nothing is cached here.
 */
#include "game/core/SafeArea.h"

#include "engine/core/Log.h"
#include "game/world/WeedRingManager.h"

bool CheckSafeInArea(const engine::Vector3& position, float offsetRadius) {
  if (WeedRingManager* ring = WeedRingManager::Instance()) return ring->CheckSafeInArea(position, offsetRadius);
  engine::Log::WarningOnce("safe-ring-missing", "no safe ring in the scene: every position counts as safe");
  return true;
}
