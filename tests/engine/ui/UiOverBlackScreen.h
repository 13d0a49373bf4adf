#pragma once
#include "engine/core/Core.h"
#include "engine/ui/UiAll.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine::testing {

/// A UI object stretched over a whole canvas, in front of a camera that clears to black: what a
/// UI shader test draws its one picture on. The engine, with the renderer and the UI, is the
/// caller's.
inline GameObject* StretchedUiOverBlack() {
  CameraBeforeOrigin()->backgroundColor = Color(0, 0, 0);
  auto* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->UpdateRootRect();
  auto* go = CreateUiObject("Masked", canvasObject->transform());
  go->GetComponent<RectTransform>()->Stretch();
  return go;
}

}  // namespace engine::testing
