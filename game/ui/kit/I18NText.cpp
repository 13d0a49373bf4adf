/*
 * Binds a UI text to a translation key. The first OnEnable saves the label's authored look,
 * derives the key and subscribes to the table's language and font events; each OnEnable then
 * writes the translation into the label. Font entries are applied over the saved look, and
 * OnDestroy removes the listeners and restores that look.
 */
#include "game/ui/kit/I18NText.h"

#include "engine/core/Core.h"
#include "game/ui/kit/I18N.h"

using namespace engine;

// Registered under the plain class name, beside the game's other types.
using QorUtils::I18n::I18NText;
ENGINE_COMPONENT(I18NText);

namespace QorUtils::I18n {

namespace {
bool IsKey(const std::string& s) { return !s.empty() && s[0] == '^'; }

std::string Said(std::string message, const std::string& a, const std::string& b) {
  for (auto [mark, with] : {std::pair<std::string, std::string>{"{0}", a}, {"{1}", b}})
    if (size_t at = message.find(mark); at != std::string::npos) message.replace(at, mark.size(), with);
  return message;
}

// The same row of the anchor grid, on the entry's side.
TextAnchor OnSide(TextAnchor a, int side) {
  // Anchors number a grid of three columns, row by row: 3 is row 1, column 0, and side 2 turns it
  // into 5. A centred anchor stays as it is, and so does any anchor when the side is 1.
  const int row = static_cast<int>(a) / 3, column = static_cast<int>(a) % 3;
  if (column == 1 || side == 1) return a;
  return static_cast<TextAnchor>(row * 3 + (side == 2 ? 2 : 0));
}
}  // namespace

void I18NText::OnEnable() {
  if (!_initialized) _init();
  Translate();
}

void I18NText::_init() {
  _initialized = true;
  _text = GetComponent<engine::Text>();
  engine::Text* t = _text.get();
  if (!t) {
    Log::Warning("{}", Said("{0}: Text component was not found!", gameObject()->name(), ""));
    return;
  }
  // These must be read before the first Apply, which restores from them and works out sizes from
  // them.
  _defaultFont = t->font;
  _defaultLineSpacing = t->lineSpacing;
  _defaultFontSize = t->fontSize;
  _defaultMaxFontSize = t->resizeTextMaxSize;
  _defaultAlignment = t->alignment;
  _defaultFontStyle = t->fontStyle;
  _key = t->text;
  DeriveKey(true);
  ApplyOwnFont();
  if (I18N* table = I18N::Instance(); table && table->useCustomFonts()) Apply(table->customFont(), false);
  // The listeners capture a Ref and test it, so a call that comes after the component is gone does
  // nothing.
  Ref<I18NText> self(this);
  languageListener_ = I18N::OnLanguageChanged.AddListener([self](LanguageCode) {
    if (auto* s = self.get()) {
      s->Translate();
      s->ApplyOwnFont();
    }
  });
  fontListener_ = I18N::OnFontChanged.AddListener([self](const I18NFonts* f) {
    if (auto* s = self.get()) s->Apply(f, false);
  });
}

// A key in the label's own text wins over _customKey.
void I18NText::DeriveKey(bool warn) {
  if (IsKey(_key)) {
    _isValidKey = true;
    return;
  }
  if (IsKey(_customKey)) {
    _key = _customKey;
    _isValidKey = true;
    return;
  }
  if (warn) Log::Warning("{}", Said("{0}: Translation key was not found! Found {1}", gameObject()->name(), _key));
  _isValidKey = false;
}

void I18NText::updateTranslation(bool invalidateKey) {
  if (invalidateKey) {
    if (engine::Text* t = _text.get()) _key = t->text;
    _isValidKey = false;
  }
  Translate();
}

void I18NText::Translate() {
  engine::Text* t = _text.get();
  if (!t) return;
  // A valid key is kept, because the label by now holds the translation and no longer the key.
  // When no key is found, _key is emptied and getValue returns an empty text for it.
  if (!_isValidKey) {
    _key = t->text;
    DeriveKey(false);
    if (!_isValidKey) _key.clear();
  }
  I18N* table = I18N::Instance();
  if (!table) return;  // no table in this scene: the authored text stays
  t->text = table->getValue(_key, _params, {});
}

void I18NText::ApplyOwnFont() {
  I18N* table = I18N::Instance();
  if (!table) return;
  for (const I18NFonts& f : _fonts)
    if (f.lang == table->gameLang()) {
      Apply(&f, true);
      return;
    }
}

// `forced` is for the label's own entries and for cleanup, which must get past _dontOverwrite.
void I18NText::Apply(const I18NFonts* entry, bool forced) {
  engine::Text* t = _text.get();
  if (!t || (!forced && _dontOverwrite)) return;
  if (!entry) {
    t->font = _defaultFont;
    t->lineSpacing = _defaultLineSpacing;
    t->fontSize = _defaultFontSize;
    t->resizeTextMaxSize = _defaultMaxFontSize;
    t->alignment = _defaultAlignment;
    t->fontStyle = _defaultFontStyle;
    return;
  }
  t->font = entry->font.empty() ? _defaultFont : entry->font;
  if (entry->customLineSpacing) t->lineSpacing = entry->lineSpacing;
  if (entry->customFontSizeOffset) {
    // Working from the saved size keeps repeated changes from adding up. The division drops the
    // fraction: 14 with 10 percent gives 14 + 1 = 15.
    t->fontSize = _defaultFontSize + _defaultFontSize * entry->fontSizeOffsetPercent / 100;
    if (entry->fontMaxSizeOffset)
      t->resizeTextMaxSize = _defaultMaxFontSize + _defaultMaxFontSize * entry->fontSizeOffsetPercent / 100;
  }
  if (entry->customAlignment) t->alignment = OnSide(t->alignment, entry->alignment);
  if (entry->customFontStyle) t->fontStyle = entry->fontStyle;
}

void I18NText::OnDestroy() {
  if (!_initialized) return;
  I18N::OnLanguageChanged.RemoveListener(languageListener_);
  I18N::OnFontChanged.RemoveListener(fontListener_);
  Apply(nullptr, true);
}

}  // namespace QorUtils::I18n
