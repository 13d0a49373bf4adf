#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture2D;

/// A named frame of an atlas texture. `rect` is in texture pixels from the bottom-left;
/// `border` (left, bottom, right, top, pixels) marks what stays unstretched when 9-sliced;
/// `uv` is (u0, v0, u1, v1). One sprite pixel is one canvas unit at native size.
struct Sprite {
  std::string name;  // "atlas/frame"
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vector4 border;
  Vector2 pivot{0.5f, 0.5f};
  Vector4 uv{0, 0, 1, 1};

  Vector2 size() const { return Vector2(rect.width, rect.height); }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// Sprites by "atlas/frame" from the packed atlases under "atlases/" (PNG + JSON frame table).
namespace Sprites {
/// The sprite, or the default sprite (frame "default" of "ui") with one log line per name.
SpritePtr Get(const std::string& name);
/// The sprite, or null without a log line (for lookups that have their own fallback).
SpritePtr Find(const std::string& name);
/// The fallback every missing sprite shows.
SpritePtr Default();
/// A plain white sprite for solid colours (a frame of the "ui" atlas, so solids batch with it).
SpritePtr White();
/// A sprite showing the whole of `texture` (pictures drawn at run time), named `name`.
SpritePtr WholeTexture(std::shared_ptr<Texture2D> texture, std::string name);
/// Forgets the loaded atlases (the assets root changed).
void ClearCache();
}  // namespace Sprites

}  // namespace engine

namespace nlohmann {
// Sprite fields are written in files by name ("ui/btn_green"); null is no sprite.
template <>
struct adl_serializer<engine::SpritePtr> {
  static void to_json(json& j, const engine::SpritePtr& s) { j = s ? json(s->name) : json(nullptr); }
  static void from_json(const json& j, engine::SpritePtr& s) {
    if (j.is_null()) {
      s = nullptr;
      return;
    }
    s = engine::Sprites::Get(j.get<std::string>());
  }
};
}  // namespace nlohmann
