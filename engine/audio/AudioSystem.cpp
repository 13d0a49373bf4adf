#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"

namespace engine {

AudioSystem* AudioSystem::Install(Engine& engine) {
  return Install(engine, App::isInitialized() && !App::isHeadless());
}

AudioSystem* AudioSystem::Install(Engine& engine, bool openDevice) {
  RegisterAudioComponents();
  if (AudioSystem* existing = engine.GetModule<AudioSystem>()) return existing;
  auto* s = engine.AddModule(std::unique_ptr<AudioSystem>(new AudioSystem()));
  if (openDevice && !Audio::isDeviceOpen() && Audio::OpenDevice()) {
    s->ownsDevice_ = true;
    s->pauseListener_ = App::AddPauseListener([](bool paused) { Audio::SetPausedMute(paused); });
    Audio::SetPausedMute(App::paused());
  }
  // Voices advance at the start of the frame, so a clip started in a frame's Update is heard for
  // exactly its length of following frames.
  engine.AddStep(FrameStep::AudioMix, [s] { s->Step(Time::unscaledDeltaTime); });
  return s;
}

AudioSystem* AudioSystem::Get() {
  Engine* e = Engine::Get();
  return e ? Install(*e) : nullptr;
}

AudioSystem::~AudioSystem() {
  // Sources and listeners are gone by now (the engine frees objects before modules).
  if (pauseListener_) App::RemovePauseListener(pauseListener_);
  if (ownsDevice_) Audio::CloseDevice();
}

void AudioSystem::AddSource(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::RemoveSource(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::AddListener(AudioListener* l) {
  RemoveListener(l);
  listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) { std::erase(listeners_, l); }

void AudioSystem::Step(double dt) {
  const AudioListener* ears = listener();
  // A copy: a source whose last voice ends stays registered, but hooks run from here could add more.
  for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->Step(dt, ears);
}

}  // namespace engine
