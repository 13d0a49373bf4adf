#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
}  // namespace engine

/// Draws the Image beside it through a material of its own, made from the shader "UI/ColorMask":
/// the picture's shape is shown in `color` over a share `progress` of it, the rest as the picture
/// itself (with `bgFill`, as a faint copy of the fill colour instead). Without the shader the
/// component switches itself off and the image draws as it is.
class ColorMask : public engine::Behaviour {
 public:
  static constexpr const char* kShaderName = "UI/ColorMask";

  engine::Color color() const;  // "_FillColor", white by default
  void set_color(const engine::Color& c);
  float progress() const;  // "_Progress", 0..1, 1 by default
  void set_progress(float p);
  bool vertical() const;  // "_Vertical": fill bottom-up rather than left to right
  void set_vertical(bool on);
  bool reverse() const;  // "_Reverse": fill from the other end
  void set_reverse(bool on);
  bool bgFill() const;  // "_BGFill": the unfilled part is a faint fill colour, not the picture
  void set_bgFill(bool on);

  /// The material made for the image, or null when the shader is missing.
  engine::Material* material() const { return material_.get(); }

  void Awake() override;
  void OnDestroy() override;

  // What the material starts with, as a layout sets it.
  engine::Color fillColor = engine::Color::white;
  float fillProgress = 1.0f;
  bool fillVertical = false, fillReverse = false, fillBackground = false;

  template <class V>
  void Visit(V& v) {
    v("color", fillColor);
    v("progress", fillProgress);
    v("vertical", fillVertical);
    v("reverse", fillReverse);
    v("bgFill", fillBackground);
  }

 private:
  float Get(const char* name, float fallback) const;
  void Set(const char* name, float value);
  std::shared_ptr<engine::Material> material_;
};
