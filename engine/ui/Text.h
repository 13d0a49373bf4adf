#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
NLOHMANN_JSON_SERIALIZE_ENUM(FontStyle, {{FontStyle::Normal, "Normal"},
                                         {FontStyle::Bold, "Bold"},
                                         {FontStyle::Italic, "Italic"},
                                         {FontStyle::BoldAndItalic, "BoldAndItalic"}})

/// A text in its rect: wrapped, aligned, rich, optionally shrunk to fit. Glyphs come from the
/// shared glyph atlas, rasterised at the pixel size they are shown at, so all texts batch.
class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  std::string font = "DejaVu Sans";  // a fontconfig family
  int fontSize = 14;                 // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// Width of the text on one line per paragraph (no wrapping), canvas units.
  float preferredWidth();
  /// Height of the text wrapped to the current rect width, without truncation.
  float preferredHeight();
  /// The layout for the current rect (cached until something that moves glyphs changes).
  const TextLayout& layout();
  /// The settings the layout is made with, for extents `size`.
  TextSettings Settings(Vector2 size) const;

  void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  std::shared_ptr<Texture2D> mainTexture() const override;

  float LayoutMinSize(int) override { return 0.0f; }
  float LayoutPreferredSize(int axis) override { return axis == 0 ? preferredWidth() : preferredHeight(); }
  float LayoutFlexibleSize(int) override { return -1.0f; }

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("fontStyle", fontStyle);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("richText", richText);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("resizeTextMinSize", resizeTextMinSize);
    v("resizeTextMaxSize", resizeTextMaxSize);
  }

 private:
  const TextLayout& Cached(const TextSettings& s, const std::string& source, TextLayout& slot, std::string& key);
  TextLayout layout_, measureWidth_, measureHeight_;
  std::string layoutKey_, widthKey_, heightKey_;
};

}  // namespace engine
