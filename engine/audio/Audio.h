#pragma once

struct Mix_Chunk;

namespace engine {

/// The process's audio device (SDL_mixer at 44.1 kHz stereo) and its channels. Without a device
/// every call is accepted and does nothing; sources keep their own clocks either way.
class Audio {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 32;  // voices that can sound at once

  /// Opens the device; false (and one log line) when there is none.
  static bool OpenDevice();
  /// Stops every voice, frees decoded clips and closes the device.
  static void CloseDevice();
  /// True while a device is open.
  static bool isDeviceOpen() { return open_; }

  /// Silences everything while the game is paused by the platform (focus lost), and resumes
  /// exactly the voices that were sounding.
  static void SetPausedMute(bool paused);
  /// True between SetPausedMute(true) and SetPausedMute(false).
  static bool pausedMute() { return pausedMute_; }

  // Engine-internal, for AudioSource.
  /// Starts `chunk` on a free channel at `volume` (0..1); the channel, or -1 when none is free.
  static int Start(Mix_Chunk* chunk, bool loop, float volume);
  /// Stops a channel and gives it back.
  static void Release(int channel);
  /// Pauses or resumes one channel.
  static void SetChannelPaused(int channel, bool paused);
  /// Sets a channel's volume (0..1).
  static void SetChannelVolume(int channel, float volume);
  /// Places a channel's sound: `angle` degrees clockwise from straight ahead, `distance` 0 (near)
  /// to 255 (far); (0, 0) is a plain stereo sound.
  static void SetChannelPosition(int channel, int angle, int distance);
  /// True while the mixer is still sounding on the channel.
  static bool IsChannelSounding(int channel);
  /// Restarts a looping voice the mixer let end (its loop flag changed while playing).
  static void Restart(int channel, Mix_Chunk* chunk, bool loop);

 private:
  struct Channel {
    bool owned = false;
    bool paused = false;
    int volume = -1;
    int angle = 0, distance = 0;
  };
  static Channel* At(int channel);
  static inline bool open_ = false;
  static inline bool pausedMute_ = false;
  static inline bool ownsSubsystem_ = false;
  static Channel channels_[kChannels];
};

}  // namespace engine
