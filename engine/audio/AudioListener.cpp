#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(AudioListener);

// The engine frees objects without hooks when it shuts down; the module still exists then.
AudioListener::~AudioListener() {
  if (Engine* e = Engine::Get())
    if (auto* s = e->GetModule<AudioSystem>()) s->RemoveListener(this);
}

void AudioListener::OnEnable() {
  if (AudioSystem* s = AudioSystem::Get()) s->AddListener(this);
}

void AudioListener::OnDisable() {
  if (AudioSystem* s = AudioSystem::Get()) s->RemoveListener(this);
}

}  // namespace engine
