/*
 * Asks the rig for its current camera on each call and hands it, or null when there is no rig, to
 * the projection.
 */
#include "game/ui/kit/MatchCameraProjection.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/world/CameraManager.h"

using namespace engine;

bool MatchCameraToLocal(const Vector3& world, RectTransform* parent, Vector2& local) {
  const CameraManager* rig = CameraManager::Instance();
  const Camera* camera = rig ? rig->curCamera() : nullptr;
  return RectTransformUtility::WorldToLocalPointInRectangle(camera, world, parent, local);
}
