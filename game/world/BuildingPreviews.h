#pragma once
// Preview pictures of the city's buildings, drawn from their models the first time each is asked
// for: the home screen, the HUD and the collection city show them by building name.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {
class Texture2D;
}

class BuildingPreviews {
 public:
  static constexpr int kSize = 256;  // pixels, square

  /// The picture of the building named `name` ("3_Office_5": level digit first), drawn once and
  /// kept. Null without a GL context (nothing can be drawn; asked again later it tries again).
  static std::shared_ptr<engine::Texture2D> Get(const std::string& name);
  /// The same picture as a sprite "buildings/" + name for UI images; null when Get is.
  static engine::SpritePtr GetSprite(const std::string& name);
  /// Number of pictures kept.
  static int CachedCount();
  /// Forgets every picture (a new GL context or a test).
  static void Clear();
};
