#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

Audio::Channel Audio::channels_[Audio::kChannels];

namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

bool Audio::OpenDevice() {
  if (open_) return true;
  // Starting SDL's audio would otherwise take over Ctrl-C, which only a loop pumping events hears.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::WarningOnce("no-audio-device", std::string("no audio device (") + SDL_GetError() + "); sound is off");
      return false;
    }
    ownsSubsystem_ = true;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Info("no Ogg decoder ({}); only WAV clips will sound", Mix_GetError());
  // 1024 frames is about 23 ms: short enough for button clicks, safe against underruns.
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::WarningOnce("no-audio-device", std::string("no audio device (") + Mix_GetError() + "); sound is off");
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // Channels are only ever chosen by us, so a voice the mixer finished early never has its
  // channel handed to someone else while its owner still thinks it plays.
  Mix_ReserveChannels(kChannels);
  for (auto& c : channels_) c = Channel{};
  // The mixer marks a paused channel with SDL's millisecond clock, and 0 reads as "not paused":
  // a pause in the first millisecond after SDL started would be lost.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  open_ = true;
  pausedMute_ = false;
  return true;
}

void Audio::CloseDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  AudioClip::ReleaseAllDecoded();
  Mix_CloseAudio();
  Mix_Quit();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
  for (auto& c : channels_) c = Channel{};
  open_ = false;
  pausedMute_ = false;
}

Audio::Channel* Audio::At(int channel) {
  if (!open_ || channel < 0 || channel >= kChannels) return nullptr;
  return &channels_[channel];
}

void Audio::SetPausedMute(bool paused) {
  if (paused == pausedMute_) return;
  pausedMute_ = paused;
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].owned && !channels_[i].paused) Mix_Resume(i);
}

int Audio::Start(Mix_Chunk* chunk, bool loop, float volume) {
  if (!open_ || !chunk) return -1;
  for (int i = 0; i < kChannels; ++i) {
    Channel& c = channels_[i];
    if (c.owned) continue;
    c = Channel{};
    c.owned = true;
    c.volume = MixVolume(volume);
    Mix_Volume(i, c.volume);
    if (Mix_PlayChannel(i, chunk, loop ? -1 : 0) < 0) {
      Log::WarningOnce("mix-play", std::string("a sound failed to start: ") + Mix_GetError());
      c.owned = false;
      return -1;
    }
    if (pausedMute_) Mix_Pause(i);
    return i;
  }
  Log::WarningOnce("mix-full", "all audio channels are busy; a sound was dropped");
  return -1;
}

void Audio::Release(int channel) {
  Channel* c = At(channel);
  if (!c || !c->owned) return;
  Mix_HaltChannel(channel);
  Mix_UnregisterAllEffects(channel);
  *c = Channel{};
}

void Audio::SetChannelPaused(int channel, bool paused) {
  Channel* c = At(channel);
  if (!c || !c->owned || c->paused == paused) return;
  c->paused = paused;
  if (paused)
    Mix_Pause(channel);
  else if (!pausedMute_)
    Mix_Resume(channel);
}

void Audio::SetChannelVolume(int channel, float volume) {
  Channel* c = At(channel);
  int v = MixVolume(volume);
  if (!c || !c->owned || c->volume == v) return;
  c->volume = v;
  Mix_Volume(channel, v);
}

void Audio::SetChannelPosition(int channel, int angle, int distance) {
  Channel* c = At(channel);
  distance = std::clamp(distance, 0, 255);
  angle = ((angle % 360) + 360) % 360;
  if (!c || !c->owned || (c->angle == angle && c->distance == distance)) return;
  c->angle = angle;
  c->distance = distance;
  Mix_SetPosition(channel, static_cast<Sint16>(angle), static_cast<Uint8>(distance));
}

bool Audio::IsChannelSounding(int channel) {
  Channel* c = At(channel);
  return c && c->owned && Mix_Playing(channel) != 0;
}

void Audio::Restart(int channel, Mix_Chunk* chunk, bool loop) {
  Channel* c = At(channel);
  if (!c || !c->owned || !chunk) return;
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
  if (c->paused || pausedMute_) Mix_Pause(channel);
}

}  // namespace engine
