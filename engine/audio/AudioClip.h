#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

struct Mix_Chunk;

namespace engine {

/// A sound loaded from the assets ("audio/se/btn_click" finds btn_click.wav or .ogg). Clips are
/// shared and cached by file; the samples are decoded only while an audio device is open.
class AudioClip {
 public:
  /// The clip at a resource path, loaded once; null (and one log line) when missing or unreadable.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  /// Forgets cached clips (clips still held elsewhere stay valid).
  static void ClearCache();

  /// The resource path it was loaded by.
  const std::string& path() const { return path_; }
  /// Its name: the last part of the path ("btn_click").
  std::string name() const;
  /// Seconds of sound, from the file itself, so it is the same with or without a device.
  float length = 0.0f;
  /// Sample rate of the file in Hz, and its channel count.
  int frequency = 0;
  int channels = 0;

  /// Engine-internal: the samples in the device's format, decoded on first use (null without a device).
  Mix_Chunk* chunk();
  /// Engine-internal: frees every clip's decoded samples (before the device closes).
  static void ReleaseAllDecoded();

  AudioClip(std::string path, std::string file);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  std::string path_;
  std::string file_;  // resolved file on disk
  Mix_Chunk* chunk_ = nullptr;
  bool decodeFailed_ = false;
};

}  // namespace engine

// Scene and template files name a clip by its resource path.
namespace nlohmann {
template <>
struct adl_serializer<std::shared_ptr<engine::AudioClip>> {
  template <class J>
  static void to_json(J& j, const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip)
      j = clip->path();
    else
      j = nullptr;
  }
  template <class J>
  static void from_json(const J& j, std::shared_ptr<engine::AudioClip>& clip) {
    clip = j.is_null() ? nullptr : engine::AudioClip::Load(j.template get<std::string>());
  }
};
}  // namespace nlohmann
