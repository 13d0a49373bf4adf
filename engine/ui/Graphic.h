#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Material;
class RectTransform;
class Texture2D;

/// Something the UI draws: it fills quads for its rect, with one texture and optionally a
/// material of its own ("UI/CircleMask"); graphics with the default material batch together.
class Graphic : public Behaviour {
 public:
  Color color = Color::white;
  bool raycastTarget = true;
  /// A named UI material; empty draws with the default one.
  std::string materialName;
  /// Values given to the named material when it is made (the circle mask's centre, radius...).
  std::map<std::string, float> materialFloats;
  /// A multiplier widgets set for their states (pressed, disabled); not saved.
  Color tint = Color::white;

  /// Fills `mesh` with quads in local space for `rect`; `pixelsPerUnit` is the current
  /// screen pixels per local unit (text rasterises glyphs at that size).
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) = 0;
  /// The texture the quads sample.
  virtual std::shared_ptr<Texture2D> mainTexture() const = 0;

  /// The material to draw with, or null for the default; made from `materialName` on first use.
  Material* material();
  /// Replaces the material (shared between graphics that should batch together).
  void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
  /// This object's RectTransform (added if missing).
  RectTransform* rectTransform() const;

  void Awake() override;

 protected:
  template <class V>
  void VisitGraphic(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("material", materialName);
    v("materialFloats", materialFloats);
  }

 private:
  std::shared_ptr<Material> material_;
  std::string madeFrom_;
};

/// Named UI materials: "UI/Default" (null: the batcher's own) and "UI/CircleMask" with floats
/// _CenterX, _CenterY (centre, 0..1 across the rect), _Width, _Height (radii, fractions of the
/// rect), _LengthRate (reveal radius, 1 = the ellipse), _LengthRateTransition (soft edge width) and
/// _Invert (1 shows everything but the ellipse).
namespace UiMaterials {
/// A new material of that name, or null (and one log line) for an unknown name.
std::shared_ptr<Material> Create(const std::string& name);
}  // namespace UiMaterials

}  // namespace engine
