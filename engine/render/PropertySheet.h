#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

/// Named shader values shared by Material and MaterialPropertyBlock: floats, colours and
/// vectors as four floats each, textures apart. Names are interned (Shader::PropertyToID).
class PropertySheet {
 public:
  void SetFloat(const std::string& name, float v) { SetFloat(Id(name), v); }
  void SetColor(const std::string& name, const Color& c) { SetVector(Id(name), Vector4(c.r, c.g, c.b, c.a)); }
  void SetVector(const std::string& name, const Vector4& v) { SetVector(Id(name), v); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t);
  void SetFloat(int id, float v) { SetVector(id, Vector4(v, 0, 0, 0)); }
  void SetVector(int id, const Vector4& v);

  /// The value, or `fallback` when it was never set.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  Color GetColor(const std::string& name, const Color& fallback = Color::white) const;
  Vector4 GetVector(const std::string& name, const Vector4& fallback = Vector4()) const;
  std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(Id(name)) != nullptr; }
  /// The stored four floats of a property id, or null.
  const Vector4* Find(int id) const;

  bool empty() const { return values_.empty() && textures_.empty(); }
  void Clear() {
    values_.clear();
    textures_.clear();
    ++version_;
  }
  /// Bumped on every change (the renderer re-reads cached per-instance values).
  uint32_t version() const { return version_; }

  struct Value {
    int id;
    Vector4 v;
  };
  struct TextureSlot {
    int id;
    std::string name;
    std::shared_ptr<Texture2D> texture;
  };
  const std::vector<Value>& values() const { return values_; }
  const std::vector<TextureSlot>& textures() const { return textures_; }

 private:
  static int Id(const std::string& name);
  std::vector<Value> values_;
  std::vector<TextureSlot> textures_;
  uint32_t version_ = 1;
};

}  // namespace engine
