/*
 * Turns relative resource names into files under one root folder and loads them as text, JSON or
 * prefab templates. Resolve checks the name and tries extensions in order; the loaders build on
 * it, and LoadPrefab goes through LoadJson and caches the result by path. Failures are logged and
 * come back as an empty optional or null.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path& RootRef() {
  static fs::path root = TAGALONG_DEFAULT_ASSETS;
  return root;
}

// Length of the well-formed UTF-8 sequence at `i` (as JSON and the text renderer accept it:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0 when it is malformed.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only start overlong forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // E0 needs a second byte from A0, or the form is overlong; ED stops at 9F, because A0 and up
    // would encode surrogates.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    // F0 below 90 would be overlong, and F4 above 8F would pass U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off at the end of the text is rejected before
  // its missing bytes are read.
  if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

// Replaces every malformed byte by U+FFFD; returns how many there were.
int ReplaceMalformedUtf8(std::string& text) {
  std::string out;
  int bad = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceLength(text, i);
    if (n == 0) {
      // Well-formed text is never copied: out starts with the good prefix at the first bad byte.
      // For 61 FF 62, it takes 61, then U+FFFD, then 62.
      if (bad++ == 0) out.assign(text, 0, i);
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (bad) out.append(text, i, n);
    i += n;
  }
  if (bad) text = std::move(out);
  return bad;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
  RootRef() = root;
  // Cached prefabs came from the old root and would otherwise still be returned.
  ClearCache();
}

const fs::path& Resources::Root() { return RootRef(); }

// Purely a check on the name, without touching the disk. Any ".." part is refused, even in
// "a/../b", which would stay inside the root.
bool Resources::IsSafePath(const std::string& path) {
  if (path.empty()) return false;
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return path.find('\0') == std::string::npos;
}

std::optional<fs::path> Resources::Resolve(const std::string& path, std::initializer_list<const char*> extensions) {
  if (!IsSafePath(path)) {
    Log::Error("refused resource path outside the assets folder: {}", path);
    return std::nullopt;
  }
  // The first existing file wins, so the caller's order decides: LoadText tries the exact name
  // first, LoadJson tries ".json" first.
  for (const char* ext : extensions) {
    fs::path candidate = Root() / (path + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void Resources::ReportMissing(const std::string& kind, const std::string& path) {
  // The kind is part of the key, so one path missing as both text and json is reported once for
  // each.
  Log::WarningOnce("missing:" + kind + ":" + path, "missing " + kind + ": " + path);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = Resolve(path, {"", ".txt", ".json", ".tsv"});
  if (!file) {
    // A refused path was already logged by Resolve, so it is not reported as missing too.
    if (IsSafePath(path)) ReportMissing("text", path);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // A text that is not UTF-8 would throw where it is shown or written out as JSON, far from here.
  if (int bad = ReplaceMalformedUtf8(text))
    Log::Error("{}: {} byte(s) are not UTF-8 text; replaced by U+FFFD", file->string(), bad);
  return text;
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
  auto file = Resolve(path, {".json", ""});
  if (!file) {
    if (IsSafePath(path)) ReportMissing("json", path);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  // Parse errors give a discarded value instead of an exception, and comments in the JSON are
  // accepted.
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded()) {
    Log::Error("{}: not valid JSON", file->string());
    return std::nullopt;
  }
  return j;
}

GameObject* Resources::LoadPrefab(const std::string& path) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) {
    // An entry that reads back as null falls through to a fresh load, which then replaces it.
    if (GameObject* go = it->second.get()) return go;
  }
  auto j = LoadJson(path);
  if (!j) return nullptr;
  GameObject* root = SceneLoader::LoadTemplate(*j, path);
  prefabs_[path] = root;
  return root;
}

void Resources::ClearCache() { prefabs_.clear(); }

}  // namespace engine
