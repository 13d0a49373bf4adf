#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/kit/LanguageCode.h"

namespace QorUtils::I18n {

NLOHMANN_JSON_SERIALIZE_ENUM(LanguageCode, {{LanguageCode::EN, "EN"},
                                            {LanguageCode::ZH, "ZH"},
                                            {LanguageCode::TW, "TW"},
                                            {LanguageCode::RU, "RU"},
                                            {LanguageCode::ES, "ES"},
                                            {LanguageCode::PT, "PT"},
                                            {LanguageCode::FR, "FR"},
                                            {LanguageCode::DE, "DE"},
                                            {LanguageCode::JP, "JP"},
                                            {LanguageCode::KO, "KO"}})

/// How one language's texts look: font, line spacing, size offset, alignment side and style.
struct I18NFonts {
  LanguageCode lang = LanguageCode::EN;
  std::string font;  // a fontconfig family; empty keeps the label's own
  bool customLineSpacing = false;
  float lineSpacing = 1.0f;
  bool customFontSizeOffset = false;
  int fontSizeOffsetPercent = 0;
  bool fontMaxSizeOffset = false;  // the best-fit maximum moves by the same percentage
  bool customAlignment = false;
  int alignment = 0;  // left 0, centre 1, right 2
  bool customFontStyle = false;
  engine::FontStyle fontStyle = engine::FontStyle::Normal;

  template <class V>
  void Visit(V& v) {
    v("lang", lang);
    v("font", font);
    v("customLineSpacing", customLineSpacing);
    v("lineSpacing", lineSpacing);
    v("customFontSizeOffset", customFontSizeOffset);
    v("fontSizeOffsetPercent", fontSizeOffsetPercent);
    v("fontMaxSizeOffset", fontMaxSizeOffset);
    v("customAlignment", customAlignment);
    v("alignment", alignment);
    v("customFontStyle", customFontStyle);
    v("fontStyle", fontStyle);
  }
};

}  // namespace QorUtils::I18n
