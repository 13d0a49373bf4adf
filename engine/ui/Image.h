#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A sprite (or a solid colour when it has none) drawn stretched, 9-sliced or partly filled.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.

  SpritePtr sprite;
  /// Shown instead of `sprite` while set (a widget's pressed or disabled look); not saved.
  SpritePtr overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;       // sliced: draw the middle
  bool preserveAspect = false;  // simple and filled: keep the sprite's shape inside the rect

  /// Resizes the rect to the sprite's own size in canvas units.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture2D> mainTexture() const override;

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in files
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillCenter", fillCenter);
    v("preserveAspect", preserveAspect);
  }

 protected:
  /// The sprite drawn: the set one, or the white one for a solid colour.
  SpritePtr drawnSprite() const;

 private:
  void Simple(UiMesh& mesh, const Rect& rect, const Sprite& s, Color32 c) const;
  void Sliced(UiMesh& mesh, const Rect& rect, const Sprite& s, Color32 c) const;
  void Filled(UiMesh& mesh, const Rect& rect, const Sprite& s, Color32 c) const;
  Rect AspectRect(const Rect& rect, const Sprite& s) const;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Image::Type, {{Image::Type::Simple, "Simple"},
                                           {Image::Type::Sliced, "Sliced"},
                                           {Image::Type::Filled, "Filled"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Image::FillMethod, {{Image::FillMethod::Horizontal, "Horizontal"},
                                                 {Image::FillMethod::Vertical, "Vertical"},
                                                 {Image::FillMethod::Radial360, "Radial360"}})

}  // namespace engine
