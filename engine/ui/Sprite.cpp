#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct Atlas {
  bool loaded = false;
  std::map<std::string, SpritePtr> frames;
};

// Keyed by the folder the atlas is read from too, so an atlas missing under one assets root is not
// remembered as missing once the root has changed.
std::map<std::string, Atlas>& Atlases() {
  static std::map<std::string, Atlas> atlases;
  return atlases;
}

Atlas& LoadAtlas(const std::string& atlasName) {
  Atlas& a = Atlases()[(Resources::Root() / "atlases" / atlasName).string()];
  if (a.loaded) return a;
  a.loaded = true;
  // A missing atlas is reported once, by the sprite lookup that wanted it.
  if (!Resources::IsSafePath("atlases/" + atlasName) || !Resources::Resolve("atlases/" + atlasName, {".json"}))
    return a;
  auto table = Resources::LoadJson("atlases/" + atlasName);
  if (!table || !table->is_object() || !table->contains("frames")) return a;
  // The UI blends premultiplied, so filtered edges of straight-alpha art do not darken.
  auto texture = Texture2D::Load("atlases/" + atlasName, ImageAlpha::Premultiplied, Mipmaps::Generate);
  if (texture == Texture2D::white()) return a;  // the image is missing; already reported
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  for (auto& [frame, f] : (*table)["frames"].items()) {
    try {
      auto s = std::make_shared<Sprite>();
      s->name = atlasName + "/" + frame;
      s->texture = texture;
      const float x = f.at("x").get<float>(), y = f.at("y").get<float>();
      const float w = f.at("w").get<float>(), h = f.at("h").get<float>();
      // The table counts rows from the top; textures from the bottom.
      s->rect = Rect(x, th - y - h, w, h);
      s->uv = Vector4(x / tw, (th - y - h) / th, (x + w) / tw, (th - y) / th);
      if (auto b = f.find("border"); b != f.end() && b->size() == 4)
        s->border = Vector4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
      if (auto p = f.find("pivot"); p != f.end() && p->size() == 2)
        s->pivot = Vector2((*p)[0].get<float>(), (*p)[1].get<float>());
      a.frames[frame] = std::move(s);
    } catch (const std::exception& e) {
      Log::Warning("atlas {}: frame {} is malformed: {}", atlasName, frame, e.what());
    }
  }
  return a;
}

SpritePtr BuiltInWhite() {
  static SpritePtr white = [] { return Sprites::WholeTexture(Texture2D::white(), "builtin/white"); }();
  return white;
}

}  // namespace

namespace Sprites {

SpritePtr Find(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos || slash == 0) return nullptr;
  Atlas& a = LoadAtlas(name.substr(0, slash));
  auto it = a.frames.find(name.substr(slash + 1));
  return it == a.frames.end() ? nullptr : it->second;
}

SpritePtr Default() {
  if (auto s = Find("ui/default")) return s;
  return BuiltInWhite();
}

SpritePtr White() {
  if (auto s = Find("ui/white")) {
    // Sample only the middle of the frame so bilinear filtering never reaches its neighbours.
    static std::map<const Sprite*, SpritePtr> inner;
    auto& cached = inner[s.get()];
    if (!cached) {
      auto c = std::make_shared<Sprite>(*s);
      const float du = (c->uv.z - c->uv.x) * 0.25f, dv = (c->uv.w - c->uv.y) * 0.25f;
      c->uv = Vector4(c->uv.x + du, c->uv.y + dv, c->uv.z - du, c->uv.w - dv);
      cached = c;
    }
    return cached;
  }
  return BuiltInWhite();
}

SpritePtr Get(const std::string& name) {
  if (auto s = Find(name)) return s;
  Log::WarningOnce("sprite:" + name, "missing sprite: " + name + " (showing the default sprite)");
  return Default();
}

SpritePtr WholeTexture(std::shared_ptr<Texture2D> texture, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->rect = Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  s->texture = std::move(texture);
  return s;
}

void ClearCache() { Atlases().clear(); }

}  // namespace Sprites
}  // namespace engine
