#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioListener;
class AudioSystem;

/// Plays clips from an object: one main clip (Play, loopable, pausable) plus any number of
/// overlapping one-shots. Each voice keeps its own clock in real frame time, so `isPlaying` and
/// `time` read the same with or without an audio device.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  bool mute = false;    // keeps playing, silently
  bool loop = false;
  bool playOnAwake = true;     // starts `clip` whenever the source is enabled
  float spatialBlend = 0.0f;   // 0 plain stereo, 1 placed by the listener
  float minDistance = 1.0f;    // metres within which a placed sound is at full volume
  float maxDistance = 500.0f;  // metres beyond which it gets no quieter

  AudioSource() = default;
  /// A copy (Instantiate) has the settings, never the voices: each channel has one owner.
  AudioSource(const AudioSource& o)
      : Behaviour(o),
        clip(o.clip),
        volume(o.volume),
        mute(o.mute),
        loop(o.loop),
        playOnAwake(o.playOnAwake),
        spatialBlend(o.spatialBlend),
        minDistance(o.minDistance),
        maxDistance(o.maxDistance) {}
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  /// Starts `clip` from the beginning (restarts it if it was playing).
  void Play();
  /// Stops the main clip and every one-shot.
  void Stop();
  /// Holds the main clip and the one-shots where they are; Play restarts, UnPause continues.
  void Pause();
  /// Continues after Pause.
  void UnPause();
  /// Plays `oneShot` once over whatever else this source plays, at `volumeScale` of its volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  /// True while the main clip or a one-shot is sounding (paused voices count as not playing).
  bool isPlaying() const;
  /// Seconds into the main clip (0 when it is not playing).
  float time() const;
  /// One-shots sounding now: each PlayOneShot adds one until its clip has played out.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  /// Plays `clip` once at a world position from a temporary object, placed by the listener.
  static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("mute", mute);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
  }

  // Engine-internal, called by AudioSystem once a frame.
  /// Advances every voice by `dt` seconds and updates the mixer's volume and placement.
  void Step(double dt, const AudioListener* listener);

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double elapsed = 0;
    float volumeScale = 1.0f;
    int channel = -1;  // -1: tracked without a device (or no channel was free)
  };
  Voice StartVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool looping);
  void EndVoice(Voice& v);
  void ApplyToChannel(Voice& v, const AudioListener* listener);
  AudioSystem* System();
  bool CanPlay(const char* what);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  AudioSystem* system_ = nullptr;  // set while registered
};

}  // namespace engine
