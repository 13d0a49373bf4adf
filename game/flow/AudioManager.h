#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/utils/SingletonBehaviour.h"

namespace engine {
class AudioSource;
}

/// Plays the game's short sound effects by name, keeps the player's sound and music switches in
/// the preferences, and mutes the music while an advertisement covers the game.
class AudioManager : public QorUtils::SingletonBehaviour<AudioManager> {
 public:
  static constexpr const char* PATH_SE = "audio/se/";
  static constexpr const char* PATH_BGM = "audio/bgm/";
  static constexpr const char* kSoundKey = "_can_play_sound";
  static constexpr const char* kMusicKey = "_can_play_music";

  engine::Ref<engine::AudioSource> curAudioSE;   // effects, not looping
  engine::Ref<engine::AudioSource> curAudioBGM;  // music, looping
  std::shared_ptr<engine::AudioClip> audioClip;  // the clip loaded last
  float volumeSE = 1.0f;
  float volumeBGM = 1.0f;
  bool canPlaySound = true;
  bool canPlayMusic = true;
  /// Told the name of every effect Play starts (what the screens' tests listen to); not saved.
  std::function<void(const std::string&)> onPlayed;

  void Awake() override;
  void Update() override;

  /// Plays "audio/se/<fileName>" once at `volume` (0..1) over whatever plays. With `onlyOnceStay`
  /// the name cannot start again until its clip has played out.
  void Play(const std::string& fileName, float volume = 1.0f, bool onlyOnceStay = false);
  /// Play after `delayTime` seconds of game time; nothing when the sound is off now.
  void DelayPlay(float delayTime, const std::string& fileName, float volume = 1.0f);
  /// The clip once as a positional sound at a world position.
  void PlayAtPoint(const std::string& fileName, const engine::Vector3& position);
  void DelayPlayAtPoint(float delayTime, const std::string& fileName, const engine::Vector3& position);
  /// True while the effect source sounds.
  bool IsPlayingSE() const;
  /// Stops every effect (before a scene reload).
  void Stop();

  void SetSoundOpen(bool open);
  /// `canResume` is kept for its callers; it changes nothing.
  void SetMusicOpen(bool open, bool canResume = true);
  /// Loops "audio/bgm/<fileName>" on the music source at `volume`, muted while the music switch
  /// is off; the same clip already playing goes on undisturbed (a scene reload keeps the tune).
  void PlayMusic(const std::string& fileName, float volume);
  /// Mutes the music while an advertisement plays.
  void PauseBGM();
  /// Back from an advertisement: the music sounds again unless the player switched it off.
  void RemuseBGM();

  /// Seconds a name still blocks `onlyOnceStay` plays of itself; negative when it does not.
  float BlockedFor(const std::string& fileName) const;
  float pauseCacheMusicVolume() const { return _pauseCacheMusicVolume; }

 private:
  std::shared_ptr<engine::AudioClip> LoadSE(const std::string& fileName);
  engine::Routine DelayPlayRoutine(float delayTime, std::string fileName, float volume);
  engine::Routine DelayPlayAtPointRoutine(float delayTime, std::string fileName, engine::Vector3 position);

  float _pauseCacheMusicVolume = 0.0f;
  std::map<std::string, float> _cacheTags;  // ordered, so the per-frame sweep never depends on hashing
};
