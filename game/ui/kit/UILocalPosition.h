#pragma once
// A UI object's place is its RectTransform's anchored position (layout rewrites the Transform's x
// and y every frame); other objects keep theirs in the Transform. These read, set and tween
// whichever one holds it, so motions work on both.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

engine::Vector3 GetUiLocalPosition(const engine::Transform* t);
void SetUiLocalPosition(engine::Transform* t, const engine::Vector3& p);
engine::Tween DOUiLocalMove(engine::Transform* t, const engine::Vector3& to, float duration);
