#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

/// Where a world point shows in `parent`'s local space through the match camera (the main camera
/// when the scene has no rig); false when it cannot be seen from there.
bool MatchCameraToLocal(const engine::Vector3& world, engine::RectTransform* parent, engine::Vector2& local);
