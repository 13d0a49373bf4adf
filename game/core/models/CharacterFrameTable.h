#pragma once
#include <string>
#include <vector>

namespace engine {
class VatRenderer;
}

/// One clip of a character's baked frames.
struct CharacterClip {
  std::string name;
  int startFrame = 0, endFrame = 0;  // inclusive rows of the frame texture
  bool loop = true;                  // one-shots play once; the caller switches clips afterwards

  int frameCount() const { return endFrame - startFrame + 1; }
  /// Seconds the clip lasts at `fps`.
  float duration(float fps) const { return static_cast<float>(frameCount()) / fps; }
};

/// Name → frame range of one model's frame texture.
class CharacterFrameTable {
 public:
  /// Appends a clip of `frames` rows after the last one.
  void Add(const std::string& name, int frames, bool loop);
  /// The clip of that name; an unknown name logs once and gives "idle" (or the first clip).
  const CharacterClip& Find(const std::string& name) const;
  bool Has(const std::string& name) const;
  const std::vector<CharacterClip>& clips() const { return clips_; }
  /// Rows used by every clip together.
  int frameCount() const { return clips_.empty() ? 0 : clips_.back().endFrame + 1; }

  /// Sets the renderer to play the named clip, `offsetSeconds` into its loop.
  void Play(engine::VatRenderer& renderer, const std::string& name, float offsetSeconds = 0.0f) const;

 private:
  std::vector<CharacterClip> clips_;
};
