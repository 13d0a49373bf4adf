#include "game/core/SafeArea.h"

#include "engine/core/Log.h"

bool CheckSafeInArea(const engine::Vector3&, float) {
  engine::Log::WarningOnce("safe-ring-missing", "no safe ring in the scene: every position counts as safe");
  return true;
}
