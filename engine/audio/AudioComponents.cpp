/*
 * Registers both audio component types, the listener and the source, in one call.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioComponents() {
  ENGINE_REGISTER_COMPONENT(AudioListener);
  ENGINE_REGISTER_COMPONENT(AudioSource);
}

}  // namespace engine
