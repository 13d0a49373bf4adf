/*
 * Switches the camera on its own object to depth texture mode once at start, or logs a warning
 * keyed by the object's name when there is none.
 */
#include "game/world/CameraSetDepth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

using namespace engine;

ENGINE_COMPONENT(CameraSetDepth);

void CameraSetDepth::Start() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) {
    Log::WarningOnce("camera-set-depth:" + gameObject()->name(),
                     "CameraSetDepth: no camera on " + gameObject()->name() + "; no depth texture is asked for");
    return;
  }
  camera->set_depthTextureMode(DepthTextureMode::Depth);
}
