#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/I18NFonts.h"

namespace QorUtils::I18n {

/// Beside a UI text whose authored content is a "^key": shows the key's translation and follows
/// language and font changes.
class I18NText : public engine::Behaviour {
 public:
  std::string _key;
  engine::Ref<engine::Text> _text;
  bool _initialized = false;
  bool _isValidKey = false;
  std::string _customKey;
  bool _dontOverwrite = false;  // ignore global font changes
  std::vector<std::string> _params;
  std::vector<I18NFonts> _fonts;  // this label's own entries

  I18NText() = default;
  /// A copy (Instantiate) starts unbound and finds its own text when first enabled: a template
  /// that was enabled while loading keeps its text, its key and its listeners to itself.
  I18NText(const I18NText& o)
      : Behaviour(o),
        _customKey(o._customKey),
        _dontOverwrite(o._dontOverwrite),
        _params(o._params),
        _fonts(o._fonts) {}
  I18NText& operator=(const I18NText&) = delete;

  /// With `invalidateKey` the key is read again from the text first; then translates.
  void updateTranslation(bool invalidateKey);

  void OnEnable() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("_customKey", _customKey);
    v("_dontOverwrite", _dontOverwrite);
    v("_params", _params);
    v("_fonts", _fonts);
  }

 private:
  void _init();
  void Translate();
  void DeriveKey(bool warn);
  void ApplyOwnFont();
  void Apply(const I18NFonts* entry, bool forced);
  std::string _defaultFont;
  float _defaultLineSpacing = 1.0f;
  int _defaultFontSize = 14, _defaultMaxFontSize = 40;
  engine::TextAnchor _defaultAlignment = engine::TextAnchor::UpperLeft;
  engine::FontStyle _defaultFontStyle = engine::FontStyle::Normal;
  int languageListener_ = 0, fontListener_ = 0;
};

}  // namespace QorUtils::I18n
