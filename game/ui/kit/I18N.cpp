/*
 * Loads the translation tables, chooses the language and answers lookups. The first call of
 * Instance that finds a table runs init, which reads the word file, lays the section file over it
 * and then sets the language. Setting a language saves it and tells listeners, first about the
 * language and then, if custom fonts are on, about the font. getValue tries the current language,
 * then the default one, then the caller's text and last the key itself.
 */
#include "game/ui/kit/I18N.h"

#include "engine/core/Core.h"
#include "engine/platform/Device.h"

using namespace engine;

// Registered under the plain class name, beside the game's other types.
using QorUtils::I18n::I18N;
ENGINE_COMPONENT(I18N);

namespace QorUtils::I18n {

namespace {
// A \r, a \n or a \r\n pair counts as one break. Empty lines are kept so that index plus one is
// the line number in the file; text ending in a break gives a last empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  out.push_back(line);
  return out;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

// The search goes on after the inserted text, so a replacement that contains `what` cannot loop
// forever.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// A message of the table's own, "{0}" standing for `what`.
std::string Said(std::string message, const std::string& what) {
  ReplaceAll(message, "{0}", what);
  return message;
}

void Report(const std::string& file, const std::vector<I18N::BadLine>& bad) {
  for (const auto& b : bad) Log::Warning("i18n: {} line {}: {}", file, b.line, b.why);
}

// The scene's table, found once and read then.
I18N* FindInScene() {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  for (Transform* root : e->Roots(e->activeSceneHandle()))
    if (auto* t = root->gameObject()->GetComponentInChildren<I18N>(true)) return t;
  return nullptr;
}
}  // namespace

std::vector<I18N::BadLine> I18N::_parseWordLanguage(const std::string& text, std::map<LanguageCode, Table>& langs,
                                                    std::vector<LanguageCode>& available) {
  std::vector<BadLine> bad;
  // Indexing creates an empty table for each language, so setLanguage accepts even one that has no
  // column.
  for (int i = 0; i < kLanguageCount; ++i) langs[static_cast<LanguageCode>(i)];
  available.clear();
  std::vector<std::string> lines = Lines(text);
  std::vector<size_t> columns;  // column of each available language
  bool header = true;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int lineNo = static_cast<int>(n) + 1;
    if (line.empty()) continue;
    // The first line that is not empty is the header, whatever it starts with; its first cell is
    // not read as a language.
    if (header) {
      header = false;
      std::vector<std::string> cells = Cells(line);
      for (size_t c = 1; c < cells.size(); ++c) {
        auto code = ParseLanguageCode(cells[c]);
        if (!code) {
          bad.push_back({lineNo, "unknown language column '" + cells[c] + "', its texts are skipped"});
          continue;
        }
        available.push_back(*code);
        columns.push_back(c);
      }
    }
    if (line[0] == '#' || line[0] != '^') continue;
    std::vector<std::string> cells = Cells(line);
    const std::string& key = cells[0];
    // The last known column sets the length a row needs: with the header key, EN, XX, ZH the
    // columns are 1 and 3, so a row must have at least 4 cells.
    if (!columns.empty() && cells.size() <= columns.back()) {
      bad.push_back({lineNo, "row '" + key + "' has " + std::to_string(cells.size()) + " cells, the header " +
                                 std::to_string(columns.back() + 1) + "; row skipped"});
      continue;
    }
    // One table is enough to find a repeat, because a row fills the tables of all available
    // languages.
    if (langs[available.empty() ? LanguageCode::EN : available[0]].count(key)) {
      bad.push_back({lineNo, "key '" + key + "' repeated; the first row stays"});
      continue;
    }
    for (size_t a = 0; a < available.size(); ++a) {
      const std::string& cell = cells[columns[a]];
      // A blank cell becomes a space because getValue treats an empty string as missing and would
      // show the default language instead.
      langs[available[a]][key] = cell.empty() ? " " : cell;
    }
  }
  return bad;
}

// A line starting with ^ sets the key for the lines below it, which hold a language name, a tab
// and the text. An empty text leaves the word table's entry in place, and a text before the first
// key is dropped without a report.
std::vector<I18N::BadLine> I18N::_parseSectionLanguage(const std::string& text, std::map<LanguageCode, Table>& langs) {
  std::vector<BadLine> bad;
  std::string key;
  std::vector<std::string> lines = Lines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const int lineNo = static_cast<int>(n) + 1;
    if (line.empty()) continue;
    if (line[0] == '^') {
      key = line;
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      bad.push_back({lineNo, "no tab between the language and the text"});
      continue;
    }
    const std::string lang = line.substr(0, tab), value = line.substr(tab + 1);
    auto code = ParseLanguageCode(lang);
    if (!code) {
      bad.push_back({lineNo, "unknown language '" + lang + "'"});
      continue;
    }
    if (key.empty() || value.empty()) continue;
    langs[*code][key] = value;
  }
  return bad;
}

I18N* I18N::Instance() {
  I18N* t = _instance.get();
  if (!t) {
    t = FindInScene();
    if (!t) return nullptr;
    _instance = t;
  }
  if (!t->inited_) t->init();
  return t;
}

std::string I18N::Translate(const std::string& key, const std::string& defText) {
  I18N* t = Instance();
  return t ? t->getValue(key, {}, defText) : defText;
}

// Team 0 keeps its name untouched. For other teams a name such as Red is looked up as ^team_Red,
// with the name itself as the default text.
std::string I18N::TeamName(int teamId, const std::string& name) {
  if (teamId == 0 || name.empty()) return name;
  I18N* t = Instance();
  return t ? t->getValue("^team_" + name, {}, name) : name;
}

void I18N::Awake() {
  // An instance that is already set stays; a table that wakes later does not replace it.
  if (!_instance) _instance = this;
}

void I18N::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void I18N::Load() {
  _availableLangs.clear();
  _langs.clear();
  if (auto words = Resources::LoadText(_langWordFile)) {
    Report(_langWordFile, _parseWordLanguage(*words, _langs, _availableLangs));
  } else {
    for (int i = 0; i < kLanguageCount; ++i) _langs[static_cast<LanguageCode>(i)];
  }
  if (_langSectionFile.empty()) return;
  if (auto sections = Resources::LoadText(_langSectionFile))
    Report(_langSectionFile, _parseSectionLanguage(*sections, _langs));
}

void I18N::init() {
  // Set before loading because setLanguage notifies listeners, which may call Instance again and
  // would otherwise start init a second time.
  inited_ = true;
  Load();
  std::string start;
  if (_LangSave && Prefs::HasKey(GAME_LANG)) {
    start = Prefs::GetString(GAME_LANG);
  } else {
    const std::string device = Device::systemLanguage();
    if (auto code = LanguageOfDevice(device))
      start = LanguageName(*code);
    else
      Log::Info("本机语言是:{}", device);
  }
  // A saved or device language that does not parse leaves the default.
  if (!setLanguage(start)) setLanguage(_defaultLang);
}

bool I18N::setLanguage(const std::string& langCode) {
  auto code = ParseLanguageCode(langCode);
  if (!code) return false;
  setLanguage(*code);
  return true;
}

void I18N::setLanguage(LanguageCode code) {
  if (_keepDebugLanguage) {
    // The language asked for is only logged here; the current one is kept, and is still saved and
    // announced below.
    Log::Info("{}", Said("Using Game language,{0}", LanguageName(code)));
  } else if (_langs.count(code)) {
    _gameLang = code;
  } else {
    _gameLang = _defaultLang;
    Log::Error("{}", Said("Language {0} not recognized! Using default language.", LanguageName(code)));
  }
  Prefs::SetString(GAME_LANG, LanguageName(_gameLang));
  OnLanguageChanged.Invoke(_gameLang);
  _currentCustomFont = nullptr;
  if (!_useCustomFonts) return;
  for (const I18NFonts& f : _langFonts)
    if (f.lang == _gameLang) {
      // The pointer goes into _langFonts, so that vector must not be changed while an entry is in
      // use.
      _currentCustomFont = &f;
      break;
    }
  // Null tells listeners that the language has no font entry.
  OnFontChanged.Invoke(_currentCustomFont);
}

std::string I18N::getValue(const std::string& key) { return getValue(key, {}, {}); }

std::string I18N::Format(std::string text, const std::vector<std::string>& parameters) {
  ReplaceAll(text, "\\n", "\n");
  for (size_t i = 0; i < parameters.size(); ++i) ReplaceAll(text, "{" + std::to_string(i) + "}", parameters[i]);
  return text;
}

std::string I18N::getValue(const std::string& key, const std::vector<std::string>& parameters,
                           const std::string& defText) {
  std::string text;
  auto lookup = [&](LanguageCode lang) -> const std::string* {
    auto t = _langs.find(lang);
    if (t == _langs.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() || it->second.empty() ? nullptr : &it->second;
  };
  if (const std::string* found = lookup(_gameLang)) {
    text = *found;
  } else if (key.empty()) {
    return {};
  } else if (const std::string* fallback = lookup(_defaultLang)) {
    text = *fallback;
  } else {
    // A player reads the code's English default, or the key itself: never a message about it.
    std::string missing = _noTranslationText;
    ReplaceAll(missing, "{0}", key);
    Log::WarningOnce("i18n-missing:" + key, missing);
    text = defText.empty() ? key : defText;
  }
  if (!parameters.empty()) return Format(text, parameters);
  // Double quotes are removed only from texts without parameters; Format keeps them.
  std::erase(text, '"');
  ReplaceAll(text, "\\n", "\n");
  return text;
}

}  // namespace QorUtils::I18n
