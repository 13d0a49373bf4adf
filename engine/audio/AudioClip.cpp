#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Keyed by the file found, so switching the assets root never hands back another root's clip.
// Both outlive static destruction: clips held by other statics may die after either would.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<AudioClip>>;
  return *cache;
}
std::set<AudioClip*>& Live() {
  static auto* live = new std::set<AudioClip*>;
  return *live;
}

// The whole file in one read: the music is megabytes, and a launch loads it before its first frame.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return {};
  return bytes;
}
}  // namespace

AudioClip::AudioClip(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {
  Live().insert(this);
}

AudioClip::~AudioClip() {
  Live().erase(this);
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Resources::Resolve(path, {".wav", ".ogg", ""});
  if (!file) {
    if (Resources::IsSafePath(path)) Resources::ReportMissing("audio clip", path);
    return nullptr;
  }
  const std::string key = file->lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  const std::vector<uint8_t> bytes = ReadAll(*file);
  std::string error;
  auto info = ReadSoundInfo(bytes, error);
  if (!info) {
    Log::WarningOnce("bad-clip:" + key, "audio clip " + path + " (" + key + ") is unreadable: " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(path, key);
  clip->length = static_cast<float>(info->seconds);
  clip->frequency = info->frequency;
  clip->channels = info->channels;
  cache.emplace(key, clip);
  clip->chunk();  // decode now, not on the first play in the middle of a match
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

std::string AudioClip::name() const {
  auto slash = path_.find_last_of('/');
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  auto dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

Mix_Chunk* AudioClip::chunk() {
  if (chunk_ || decodeFailed_ || !Audio::isDeviceOpen()) return chunk_;
  chunk_ = Mix_LoadWAV(file_.c_str());
  if (!chunk_) {
    decodeFailed_ = true;
    Log::WarningOnce("decode:" + file_, "audio clip " + path_ + " could not be decoded: " + Mix_GetError());
  }
  return chunk_;
}

void AudioClip::ReleaseAllDecoded() {
  for (AudioClip* clip : Live()) {
    if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
    clip->chunk_ = nullptr;
    clip->decodeFailed_ = false;
  }
}

}  // namespace engine
