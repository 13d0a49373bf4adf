#pragma once
#include <string>
#include <vector>

#include "engine/ui/Image.h"

namespace engine {

/// An image showing the sprite "`atlasName` with * replaced by `index`" ("ranks/rank_*" with
/// index 3 shows "ranks/rank_3"). The index is clamped to 0 … indexMax; when the atlas has no
/// such sprite the default sprite shows and the index becomes 0. Every new sprite resizes the
/// image to the sprite's own size.
class UIAtlasFrame : public Image {
 public:
  std::string atlasName;  // a sprite name with one "*"
  int indexMax = 0;
  SpritePtr defaultSprite;  // shown for a missing frame; the engine's default sprite when unset

  int index() const { return index_; }
  /// Clamps, looks the sprite up and shows it at its native size.
  void set_index(int i);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    Image::Visit(v);
    v("atlasName", atlasName);
    v("indexMax", indexMax);
    v("defaultSprite", defaultSprite);
    v("index", index_);
  }

 private:
  int index_ = 0;
};

/// An image with a list of sprites; `index` (clamped to the list) picks the one shown, resized
/// to the sprite's own size unless `lockedSize` is set.
class UIFrameIndex : public Image {
 public:
  std::vector<SpritePtr> sprites;
  bool lockedSize = false;

  int index() const { return index_; }
  /// Clamps to the list and shows that sprite.
  void set_index(int i);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    Image::Visit(v);
    v("sprites", sprites);
    v("lockedSize", lockedSize);
    v("index", index_);
  }

 private:
  int index_ = 0;
};

}  // namespace engine
