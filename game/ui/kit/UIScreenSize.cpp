/*
 * Divides the pixel size by the root canvas's scale, so 1920 by 1080 at scale 2 gives 960 by 540;
 * a scale of zero or less leaves pixels.
 */
#include "game/ui/kit/UIScreenSize.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

using namespace engine;

Vector2 ScreenSizeInCanvasUnits(const GameObject* go) {
  Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const Canvas* canvas = go ? Canvas::RootOf(go) : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return scale > 0.0f ? Vector2(size.x / scale, size.y / scale) : size;
}
