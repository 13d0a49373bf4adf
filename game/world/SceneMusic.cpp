/*
 * Hands the component's clip and volume to the audio manager on start.
 */
#include "game/world/SceneMusic.h"

#include "engine/core/Core.h"
#include "game/flow/AudioManager.h"

ENGINE_COMPONENT(SceneMusic);

void SceneMusic::Start() { AudioManager::Instance()->PlayMusic(clip, volume); }
