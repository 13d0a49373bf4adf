#pragma once
// Pictures of the leader skins for the skin shop, drawn from the skin models the first time each
// is asked for, by the sprite names "preview/chara_" + two-digit skin id.
#include <string>

#include "engine/ui/Sprite.h"

class SkinPreviews {
 public:
  static constexpr int kSize = 256;  // pixels, square

  /// "preview/chara_02" for skin id 2.
  static std::string SpriteName(int skinId);
  /// The picture of skin id `skinId` in its team colour, drawn once and kept. Null without a GL
  /// context (nothing can be drawn; asked again later it tries again) or for an unknown id.
  static engine::SpritePtr GetSprite(int skinId);
  /// Number of pictures kept.
  static int CachedCount();
  /// Forgets every picture (a new GL context or a test).
  static void Clear();
};
