#pragma once
#include "engine/math/Vector3.h"

/// The one test for standing inside the safe ring, used by agents and spawners; it asks the
/// scene's ring. Without a ring every position is inside (logged once, so a scene that lost its ring shows).
bool CheckSafeInArea(const engine::Vector3& position, float offsetRadius);
