#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

/// The screen's size in the units of the canvas above `go` (pixels when there is none): slides
/// "by the screen's height" then cross the whole screen whatever its scale.
engine::Vector2 ScreenSizeInCanvasUnits(const engine::GameObject* go);
