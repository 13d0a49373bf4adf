/*
 * Stores shader values and textures in two small lists keyed by interned name id and searched
 * front to back. Setters overwrite a matching entry in place or append one, so an id occurs once
 * per list; getters return the caller's fallback, or null for a texture, when nothing matches.
 */
#include "engine/render/PropertySheet.h"

#include "engine/render/Shader.h"

namespace engine {

int PropertySheet::Id(const std::string& name) { return Shader::PropertyToID(name); }

void PropertySheet::SetVector(int id, const Vector4& v) {
  // Bumped even when the new value equals the old one, as nothing is compared.
  ++version_;
  for (auto& e : values_)
    if (e.id == id) {
      e.v = v;
      return;
    }
  values_.push_back({id, v});
}

void PropertySheet::SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) {
  ++version_;
  const int id = Id(name);
  for (auto& e : textures_)
    if (e.id == id) {
      e.texture = std::move(t);
      return;
    }
  textures_.push_back({id, name, std::move(t)});
}

// The pointer goes into values_, so adding a value or clearing the sheet can invalidate it.
const Vector4* PropertySheet::Find(int id) const {
  for (auto& e : values_)
    if (e.id == id) return &e.v;
  return nullptr;
}

float PropertySheet::GetFloat(const std::string& name, float fallback) const {
  const Vector4* v = Find(Id(name));
  return v ? v->x : fallback;
}

Color PropertySheet::GetColor(const std::string& name, const Color& fallback) const {
  const Vector4* v = Find(Id(name));
  return v ? Color(v->x, v->y, v->z, v->w) : fallback;
}

Vector4 PropertySheet::GetVector(const std::string& name, const Vector4& fallback) const {
  const Vector4* v = Find(Id(name));
  return v ? *v : fallback;
}

std::shared_ptr<Texture2D> PropertySheet::GetTexture(const std::string& name) const {
  const int id = Id(name);
  for (auto& e : textures_)
    if (e.id == id) return e.texture;
  return nullptr;
}

}  // namespace engine
