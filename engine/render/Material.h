#pragma once
#include <memory>
#include <string>

#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace engine {

/// A shader with its values and how it blends. Opaque materials draw first (front to back by
/// batch), blended ones after, back to front. Copy a material to make a variant.
class Material : public PropertySheet {
 public:
  explicit Material(std::shared_ptr<Shader> shader);

  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  /// Lit, opaque, flat-shaded with vertex colours times `_Color`.
  static std::shared_ptr<Material> CreateLit(const Color& color = Color::white);
  /// Lit and blended; `_AlphaScale` (0..1) fades it (buildings hiding the player).
  static std::shared_ptr<Material> CreateFade(const Color& color = Color::white);
  /// Lit, opaque, with `_GrayScaler` mixing toward grey (0 = colour, 1 = grey).
  static std::shared_ptr<Material> CreateGrayscale(const Color& color = Color::white, float gray = 1.0f);
  /// Unlit vertex colours times `_Color`, blended, both sides (particles, lines, trails).
  /// `_SoftParticleDistance` (metres, 0 = off) fades it where it nears the opaque scene behind,
  /// for cameras that keep a depth texture.
  static std::shared_ptr<Material> CreateUnlit(const Color& color = Color::white);

  std::shared_ptr<Shader> shader;
  std::string name;
  bool blended = false;      // alpha blending, no depth writes
  bool doubleSided = false;  // no back-face culling

  Color color() const { return GetColor("_Color"); }
  void set_color(const Color& c) { SetColor("_Color", c); }
  /// The explicit queue, else 2000 opaque / 3000 blended.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (blended ? kTransparentQueue : kGeometryQueue); }
  /// -1 returns to the default for the blend mode.
  void set_renderQueue(int q) { renderQueue_ = q; }

 private:
  int renderQueue_ = -1;
};

}  // namespace engine
