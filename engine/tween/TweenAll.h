#pragma once
// Everything a game or engine module needs to tween.
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTag.h"
#include "engine/tween/Tweens.h"
