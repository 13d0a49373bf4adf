/*
 * Passes match sounds to the audio manager, the positional ones only if the current camera sees
 * the spot; without a camera those stay silent.
 */
#include "game/world/MatchSounds.h"

#include "engine/render/Camera.h"
#include "game/flow/AudioManager.h"
#include "game/world/CameraManager.h"

using namespace engine;

void MatchSounds::PlaySeen(const char* name, const Vector3& where, float volume) {
  const CameraManager* rig = CameraManager::Instance();
  const Camera* camera = rig ? rig->curCamera() : nullptr;
  if (!camera) return;
  const Vector3 v = camera->WorldToViewportPoint(where);
  // A point behind the camera can still project into the 0 to 1 square, so the depth is tested
  // too.
  if (v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return;
  PlayEverywhere(name, volume);
}

void MatchSounds::PlayEverywhere(const char* name, float volume) {
  AudioManager::Instance()->Play(name, volume, /*onlyOnceStay=*/true);
}
