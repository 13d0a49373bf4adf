/*
 * Plays effects and music through two audio sources that Awake adds to the same object. Effects go
 * through Play or PlayAtPoint, directly or after a delay routine, and each checks the sound switch
 * when it runs. The music switch only mutes its source. Names played with onlyOnceStay sit in
 * _cacheTags until Update has counted them down.
 */
#include "game/flow/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

using namespace engine;

void AudioManager::Awake() {
  auto* se = gameObject()->AddComponent<AudioSource>();
  se->playOnAwake = false;
  se->loop = false;
  curAudioSE = se;
  auto* bgm = gameObject()->AddComponent<AudioSource>();
  bgm->playOnAwake = false;
  bgm->loop = true;
  curAudioBGM = bgm;
  // With nothing stored both switches start on; a stored value other than 1 reads as off.
  canPlaySound = Prefs::GetInt(kSoundKey, 1) == 1;
  canPlayMusic = Prefs::GetInt(kMusicKey, 1) == 1;
}

// Counts each blocked name down by the frame time and drops it at zero: a 0.5 s clip blocks for
// about 25 frames of 0.02 s. Erasing returns the next iterator, which keeps the loop valid.
void AudioManager::Update() {
  const float dt = Time::deltaTime;
  for (auto it = _cacheTags.begin(); it != _cacheTags.end();) {
    if (it->second >= 0.0f) it->second -= dt;
    if (it->second <= 0.0f)
      it = _cacheTags.erase(it);
    else
      ++it;
  }
}

std::shared_ptr<AudioClip> AudioManager::LoadSE(const std::string& fileName) {
  audioClip = AudioClip::Load(PATH_SE + fileName);
  return audioClip;
}

void AudioManager::Play(const std::string& fileName, float volume, bool onlyOnceStay) {
  if (!canPlaySound || volumeSE <= 0.0f) return;
  // Loaded before the block is checked, because the clip's length sets how long the name stays
  // blocked.
  auto clip = LoadSE(fileName);
  if (!clip) return;  // the loader has said which file is missing
  if (onlyOnceStay) {
    // Plays without onlyOnceStay neither look at this block nor set it.
    if (_cacheTags.contains(fileName)) return;
    _cacheTags[fileName] = clip->length;
  }
  if (auto* se = curAudioSE.get()) se->PlayOneShot(clip, Mathf::Clamp01(volume));
  if (onPlayed) onPlayed(fileName);
}

void AudioManager::DelayPlay(float delayTime, const std::string& fileName, float volume) {
  if (!canPlaySound) return;
  StartRoutine(DelayPlayRoutine(delayTime, fileName, volume));
}

// The name is taken by value because the caller's string may be gone when the routine resumes.
Routine AudioManager::DelayPlayRoutine(float delayTime, std::string fileName, float volume) {
  co_await WaitForSeconds{delayTime};
  Play(fileName, volume, false);  // checks the switch again: turned off meanwhile, it stays quiet
}

void AudioManager::PlayAtPoint(const std::string& fileName, const Vector3& position) {
  if (!canPlaySound || volumeSE <= 0.0f) return;
  if (auto clip = LoadSE(fileName)) AudioSource::PlayClipAtPoint(clip, position);
}

void AudioManager::DelayPlayAtPoint(float delayTime, const std::string& fileName, const Vector3& position) {
  if (!canPlaySound) return;
  StartRoutine(DelayPlayAtPointRoutine(delayTime, fileName, position));
}

Routine AudioManager::DelayPlayAtPointRoutine(float delayTime, std::string fileName, Vector3 position) {
  co_await WaitForSeconds{delayTime};
  PlayAtPoint(fileName, position);
}

bool AudioManager::IsPlayingSE() const {
  auto* se = curAudioSE.get();
  return se && se->isPlaying();
}

void AudioManager::Stop() {
  if (auto* se = curAudioSE.get()) se->Stop();
}

void AudioManager::SetSoundOpen(bool open) {
  canPlaySound = open;
  Prefs::SetInt(kSoundKey, open ? 1 : 0);
}

void AudioManager::SetMusicOpen(bool open, bool /*canResume*/) {
  canPlayMusic = open;
  Prefs::SetInt(kMusicKey, open ? 1 : 0);
  // Muting leaves the clip on its source, so switching the music back on needs no new PlayMusic
  // call.
  if (auto* bgm = curAudioBGM.get(); bgm && bgm->clip) bgm->mute = !open;
}

void AudioManager::PlayMusic(const std::string& fileName, float volume) {
  auto* bgm = curAudioBGM.get();
  if (!bgm) return;
  auto clip = AudioClip::Load(PATH_BGM + fileName);
  if (!clip) return;  // the loader has said which file is missing
  // Mute and volume are set before the early return, so asking again for the running tune still
  // updates them. With the switch off the tune starts muted, ready to be unmuted later.
  bgm->mute = !canPlayMusic;
  bgm->volume = Mathf::Clamp01(volume);
  if (bgm->clip == clip && bgm->isPlaying()) return;
  bgm->clip = std::move(clip);
  bgm->loop = true;
  bgm->Play();
}

void AudioManager::PauseBGM() {
  volumeBGM = 1.0f;
  auto* bgm = curAudioBGM.get();
  if (!bgm) return;
  _pauseCacheMusicVolume = bgm->volume;
  bgm->mute = true;
}

void AudioManager::RemuseBGM() {
  volumeBGM = 1.0f;
  auto* bgm = curAudioBGM.get();
  if (!bgm) return;
  // The switch is read again here, so coming back cannot unmute music the player has turned off.
  if (!canPlayMusic) {
    bgm->mute = true;
    return;
  }
  bgm->mute = false;
  bgm->volume = 0.6f;
}

float AudioManager::BlockedFor(const std::string& fileName) const {
  auto it = _cacheTags.find(fileName);
  return it == _cacheTags.end() ? -1.0f : it->second;
}

ENGINE_COMPONENT(AudioManager);
