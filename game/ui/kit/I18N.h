#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/kit/I18NFonts.h"
#include "game/ui/kit/LanguageCode.h"

namespace QorUtils::I18n {

/// The game's text table: every translation from the word table (and an optional section file
/// over it), the current language (saved choice, else the device's, else English), lookups by
/// "^key", and events when the language or the font set changes.
class I18N : public engine::Behaviour {
 public:
  using Table = std::map<std::string, std::string>;
  /// One line the loader could not use, by its line number (from 1).
  struct BadLine {
    int line;
    std::string why;
  };

  static inline LanguageCode _defaultLang = LanguageCode::EN;
  static constexpr const char* GAME_LANG = "game_language";
  using LanguageChange = std::function<void(LanguageCode newLanguage)>;
  using FontChange = std::function<void(const I18NFonts* newFont)>;
  static inline engine::UiEvent<LanguageCode> OnLanguageChanged;  // listeners are LanguageChange
  static inline engine::UiEvent<const I18NFonts*> OnFontChanged;  // listeners are FontChange

  bool _keepDebugLanguage = false;
  bool _LangSave = true;
  std::map<LanguageCode, Table> _langs;
  LanguageCode _gameLang = LanguageCode::EN;
  std::string _noTranslationText = "Translation missing for {0}";
  std::string _langWordFile = "i18n/words";
  std::string _langSectionFile;  // optional
  std::vector<LanguageCode> _availableLangs;
  bool _useCustomFonts = false;
  std::vector<I18NFonts> _langFonts;

  /// The scene's table, read on first use (null when the scene has none).
  static I18N* Instance();
  /// The translation of `key` in the current language, or `defText` when there is no table;
  /// what the game's code calls for the keys it shows itself.
  static std::string Translate(const std::string& key, const std::string& defText);
  /// A team's name as the player reads it: the player's own as typed, the computer teams' in the
  /// player's language where the table has them.
  static std::string TeamName(int teamId, const std::string& name);

  LanguageCode gameLang() const { return _gameLang; }
  bool useCustomFonts() const { return _useCustomFonts; }
  const I18NFonts* customFont() const { return _currentCustomFont; }

  /// False (and nothing changes) when `langCode` names no language.
  bool setLanguage(const std::string& langCode);
  void setLanguage(LanguageCode code);
  std::string getValue(const std::string& key);
  std::string getValue(const std::string& key, const std::vector<std::string>& parameters, const std::string& defText);

  /// Reads a word table into `langs` (a table per language) and `available`; bad lines are
  /// skipped and reported.
  static std::vector<BadLine> _parseWordLanguage(const std::string& text, std::map<LanguageCode, Table>& langs,
                                                 std::vector<LanguageCode>& available);
  /// Applies a section file over `langs`.
  static std::vector<BadLine> _parseSectionLanguage(const std::string& text, std::map<LanguageCode, Table>& langs);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("_keepDebugLanguage", _keepDebugLanguage);
    v("_LangSave", _LangSave);
    v("_gameLang", _gameLang);
    v("_langWordFile", _langWordFile);
    v("_langSectionFile", _langSectionFile);
    v("_useCustomFonts", _useCustomFonts);
    v("_langFonts", _langFonts);
  }

 private:
  void init();
  void Load();
  static std::string Format(std::string text, const std::vector<std::string>& parameters);
  static inline engine::Ref<I18N> _instance;
  const I18NFonts* _currentCustomFont = nullptr;
  bool inited_ = false;
};

}  // namespace QorUtils::I18n
