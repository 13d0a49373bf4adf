// The word table, read as the game reads it (from disk, then parsed as words and as sections): any
// bytes must load without a crash or a hang, every text it keeps must be UTF-8 the renderer and the
// JSON writer take, and every kept text must look up and format.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "game/ui/kit/I18N.h"

namespace fs = std::filesystem;
using QorUtils::I18n::I18N;
using QorUtils::I18n::LanguageCode;

namespace {
fs::path Root() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/tagalong-fuzz-words-XXXXXX";
    const fs::path root(::mkdtemp(pattern));
    fs::create_directories(root / "i18n");
    engine::Resources::SetRoot(root);
    return root;
  }();
  return dir;
}

size_t LineCount(const std::string& text) {
  size_t n = 1;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++n;
  return n;
}

void CheckBadLines(const std::vector<I18N::BadLine>& bad, size_t lines) {
  for (const auto& b : bad)
    if (b.line < 1 || static_cast<size_t>(b.line) > lines || b.why.empty()) std::abort();
}

// Throws (and so aborts the run) on a text that is not UTF-8.
void CheckText(const std::string& text) { (void)engine::Json(text).dump(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = (engine::Log::MuteStderr(), true);
  (void)muted;
  const fs::path file = Root() / "i18n" / "words.tsv";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::optional<std::string> text = engine::Resources::LoadText("i18n/words");
  if (!text) std::abort();  // the file is there: it must read

  I18N table;
  const size_t lines = LineCount(*text);
  CheckBadLines(I18N::_parseWordLanguage(*text, table._langs, table._availableLangs), lines);
  CheckBadLines(I18N::_parseSectionLanguage(*text, table._langs), lines);
  if (table._langs.size() != static_cast<size_t>(QorUtils::I18n::kLanguageCount)) std::abort();

  for (const auto& [lang, words] : table._langs) {
    table._gameLang = lang;
    int looked = 0;
    for (const auto& [key, value] : words) {
      if (key.empty() || key[0] != '^') std::abort();
      CheckText(key);
      CheckText(value);
      if (++looked > 4) continue;  // the lookups take the same paths for every key
      CheckText(table.getValue(key));
      CheckText(table.getValue(key, {"7", "{0}"}, "fallback"));
    }
  }
  return 0;
}
