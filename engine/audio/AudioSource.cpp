/*
 * Plays one main clip and any number of overlapping one-shots per source, each as a voice with its
 * own clock and, when one could be had, a mixer channel. The clock decides when a voice ends, so
 * playback state is the same without a device or a free channel. Play and PlayOneShot start
 * voices, Step advances them and then sends volume and position to their channels, and Stop
 * releases them. A source joins the audio system on first need and leaves it when disabled.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

namespace {
// Frame times are floats; a clip of exactly N frames must end after N frames, not N + 1.
constexpr double kEndTolerance = 1e-6;
bool Finished(double elapsed, float length) { return elapsed + kEndTolerance >= length; }
}  // namespace

AudioSource::~AudioSource() {
  Stop();
  if (system_) system_->RemoveSource(this);
}

// Registers the source the first time it is needed and remembers the system, so a non-null system_
// means this source is on its list. OnDisable clears it, and the next call registers again.
AudioSystem* AudioSource::System() {
  if (!system_) {
    system_ = AudioSystem::Get();
    if (system_) system_->AddSource(this);
  }
  return system_;
}

void AudioSource::OnEnable() {
  System();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->RemoveSource(this);
  system_ = nullptr;
}

void AudioSource::OnDestroy() { OnDisable(); }

AudioSource::Voice AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool looping) {
  Voice v;
  v.clip = c;
  v.volumeScale = volumeScale;
  if (Mix_Chunk* chunk = c->chunk()) {
    // Starts silent, so nothing is heard at the wrong level or place before the next line sets the
    // real volume and position. A result of -1 is harmless: the channel calls ignore it and the
    // voice still runs on its clock.
    v.channel = Audio::Start(chunk, looping, 0.0f);
    ApplyToChannel(v, system_ ? system_->listener() : nullptr);
    if (paused_) Audio::SetChannelPaused(v.channel, true);
  }
  return v;
}

void AudioSource::EndVoice(Voice& v) {
  Audio::Release(v.channel);
  v.channel = -1;
}

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled() && System()) return true;
  Log::WarningOnce(std::string("audio-inactive:") + name(),
                   std::string(what) + " on an inactive or disabled audio source: " + name());
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("Play")) return;
  // The old channel is released before the new voice starts, so a replay can reuse it even when
  // all the others are busy. UnPause must come before StartVoice, which would otherwise start the
  // voice paused; it also resumes paused one-shots.
  if (main_) EndVoice(*main_);
  UnPause();
  main_ = StartVoice(clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("PlayOneShot")) return;
  oneShots_.push_back(StartVoice(oneShot, volumeScale, false));
}

void AudioSource::Stop() {
  if (main_) EndVoice(*main_);
  main_.reset();
  for (Voice& v : oneShots_) EndVoice(v);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  if (main_) Audio::SetChannelPaused(main_->channel, true);
  for (Voice& v : oneShots_) Audio::SetChannelPaused(v.channel, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (main_) Audio::SetChannelPaused(main_->channel, false);
  for (Voice& v : oneShots_) Audio::SetChannelPaused(v.channel, false);
}

// Goes by the voices' clocks and not the mixer, so a voice without a channel still counts as
// playing.
bool AudioSource::isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }

float AudioSource::time() const { return main_ ? static_cast<float>(main_->elapsed) : 0.0f; }

void AudioSource::Step(double dt, const AudioListener* listener) {
  // While paused the clocks stand still, and volume or position changes wait for the first step
  // after resuming.
  if (paused_) return;
  if (main_) {
    Voice& v = *main_;
    v.elapsed += dt;
    if (Finished(v.elapsed, v.clip->length)) {
      // A clip of zero length ends even when looping, which keeps the fmod below from dividing by
      // zero.
      if (loop && v.clip->length > 0) {
        // Keeps the overshoot so loops do not drift: a 2 s clip at 2.5 s goes on from about 0.5 s.
        v.elapsed = std::fmod(v.elapsed + kEndTolerance, static_cast<double>(v.clip->length));
        // Looping switched on after the mixer was told to play once: start the next round.
        if (v.channel >= 0 && !Audio::IsChannelSounding(v.channel)) {
          Audio::Restart(v.channel, v.clip->chunk(), true);
        }
      } else {
        EndVoice(v);
        main_.reset();
      }
    }
  }
  for (Voice& v : oneShots_) {
    v.elapsed += dt;
    // Channels must be released before the erase below, which uses the same test and only drops
    // the records.
    if (Finished(v.elapsed, v.clip->length)) EndVoice(v);
  }
  std::erase_if(oneShots_, [](const Voice& v) { return Finished(v.elapsed, v.clip->length); });
  if (main_) ApplyToChannel(*main_, listener);
  for (Voice& v : oneShots_) ApplyToChannel(v, listener);
}

void AudioSource::ApplyToChannel(Voice& v, const AudioListener* listener) {
  if (v.channel < 0) return;
  int angle = 0, distance = 0;
  const float blend = Mathf::Clamp01(spatialBlend);
  if (blend > 0 && listener) {
    const Transform* ears = listener->transform();
    Vector3 local = ears->InverseTransformDirection(transform()->position() - ears->position());
    const float d = local.magnitude();
    const float nearest = std::max(minDistance, 1e-3f);
    // Inverse-distance rolloff from minDistance, flat beyond maxDistance.
    const float gain3d = d <= nearest ? 1.0f : nearest / std::min(d, std::max(maxDistance, nearest));
    // Blend mixes between no attenuation and the full rolloff. With minDistance 1, a sound 4 units
    // away has gain3d 0.25; at blend 0.5 the gain is 0.625 and the mixer distance 96 of 255.
    const float gain = 1.0f + (gain3d - 1.0f) * blend;
    distance = static_cast<int>(std::lround(255.0f * (1.0f - gain)));
    // Left-handed, x right and z ahead: clockwise from ahead is atan2(x, z).
    if (d > 1e-4f) angle = static_cast<int>(std::lround(std::atan2(local.x, local.z) * Mathf::Rad2Deg));
  }
  Audio::SetChannelVolume(v.channel, AudioListener::volume * volume * v.volumeScale * (mute ? 0.0f : 1.0f));
  Audio::SetChannelPosition(v.channel, angle, distance);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position, float volume) {
  if (!c) return;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->set_position(position);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = c;
  source->volume = volume;
  source->spatialBlend = 1.0f;
  // Clip, volume and blend are set first because Play reads them at once. A 2 s clip at time scale
  // 3 then keeps its object for 6 s of game time; the 0.01 floor keeps the delay above zero when
  // time is stopped.
  source->Play();
  // The object lives in game time, the sound in real time; scale so a fast-forwarded game
  // does not cut the sound short.
  Object::Destroy(go, c->length * std::max(Time::timeScale, 0.01f));
}

}  // namespace engine
