/*
 * Moves, scales and turns HUD markers through helpers that do nothing for a null marker.
 */
#include "game/ui/hud/HudMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void HudMarker::SetLocalPosition(RectTransform* marker, const Vector2& local) {
  if (!marker) return;
  marker->anchoredPosition = local;
  Transform* t = marker->transform();
  // The same x and y go into the local position as into the anchored one, and the marker's present
  // z is carried over.
  t->set_localPosition(Vector3(local.x, local.y, t->localPosition().z));
}

void HudMarker::SetUniformScale(Transform* marker, float scale) {
  if (marker) marker->set_localScale(Vector3(scale, scale, scale));
}

void HudMarker::SetZRotation(Transform* marker, float degrees) {
  if (marker) marker->set_localRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}
