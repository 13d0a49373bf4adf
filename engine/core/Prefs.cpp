#include "engine/core/Prefs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Keep the file that does not parse for the player (or support) to recover; pick a name that is free.
void MoveAside(const fs::path& path) {
  auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  fs::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  for (int i = 1; fs::exists(aside); ++i) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(i);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    Log::Error("preferences {} do not parse and could not be moved aside ({}); they will not be overwritten",
               path.string(), ec.message());
  else
    Log::Error("preferences {} did not parse; kept as {} and started with defaults", path.string(), aside.string());
}
bool keepOut = false;  // set when the file could not be read or moved aside: never write over it

// The whole file, or nothing with the reason in `why` (no permission, a folder, a read error).
std::optional<std::string> ReadFile(const fs::path& path, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) {
    why = std::strerror(error);
    return std::nullopt;
  }
  return text;
}

// A stored integer outside an int, or a float outside a float, is clamped with one log line:
// converting it as it stands is undefined, and an infinity would be written back as null.
int ClampedInt(const std::string& key, const Json& v) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  const bool tooBig = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi);
  const int64_t wide = tooBig ? hi : v.get<int64_t>();
  const int64_t kept = std::clamp(wide, lo, hi);
  if (tooBig || kept != wide) Log::Warning("preference {}: {} is out of range; using {}", key, v.dump(), kept);
  return static_cast<int>(kept);
}
float ClampedFloat(const std::string& key, const Json& v) {
  constexpr double most = std::numeric_limits<float>::max();
  const double wide = v.get<double>();
  const double kept = std::clamp(wide, -most, most);
  if (kept != wide) Log::Warning("preference {}: {} is out of range; using {}", key, v.dump(), kept);
  return static_cast<float>(kept);
}
}  // namespace

void Prefs::Open(const fs::path& path) {
  path_ = path;
  values_.clear();
  keepOut = false;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string why;
  std::optional<std::string> text = ReadFile(path, why);
  if (!text) {
    // Nothing says the file is bad: it stays as it is, and this run does not save over it.
    keepOut = true;
    Log::Error("cannot read preferences {} ({}); running with defaults and saving nothing", path.string(), why);
    return;
  }
  Json j = Json::parse(*text, nullptr, false);
  bool ok = !j.is_discarded() && j.is_object();
  if (ok) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Json& v = *it;
      if (v.is_number_integer())
        values_[it.key()] = ClampedInt(it.key(), v);
      else if (v.is_number_float())
        values_[it.key()] = ClampedFloat(it.key(), v);
      else if (v.is_string())
        values_[it.key()] = v.get<std::string>();
      else if (v.is_object() && v.contains("f") && v["f"].is_number())
        values_[it.key()] = ClampedFloat(it.key(), v["f"]);
      else
        ok = false;
    }
  }
  if (!ok) {
    values_.clear();
    MoveAside(path);
    keepOut = fs::exists(path, ec);
  }
}

int Prefs::GetInt(const std::string& key, int d) {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return d;
}

float Prefs::GetFloat(const std::string& key, float d) {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return d;
}

std::string Prefs::GetString(const std::string& key, const std::string& d) {
  auto it = values_.find(key);
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return d;
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Changed();
}
void Prefs::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {  // JSON has no infinity: it would be written as null
    Log::Error("preference {}: {} is not a number that can be stored; kept the old value", key, value);
    return;
  }
  values_[key] = value;
  Changed();
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Changed();
}
bool Prefs::HasKey(const std::string& key) { return values_.count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) {
  values_.erase(key);
  Changed();
}
void Prefs::DeleteAll() {
  values_.clear();
  Changed();
}

// Like a phone's preference store, every change reaches the disk; the file is small.
void Prefs::Changed() { Save(); }

bool Prefs::Save() {
  if (path_.empty()) return false;
  if (keepOut) {
    Log::WarningOnce("prefs-keepout", "preferences not written: the file that could not be read is still in place");
    return false;
  }
  Json j = Json::object();
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      j[k] = *i;
    else if (auto* f = std::get_if<float>(&v))
      j[k] = Json{{"f", *f}};  // keeps 1.0 a float on reload
    else
      j[k] = std::get<std::string>(v);
  }
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  fs::path tmp = path_;
  tmp += ".tmp";
  {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
      Log::Error("could not write preferences to {}", tmp.string());
      return false;
    }
    // A string that is not UTF-8 (a name cut mid-character) is stored repaired, not thrown on.
    std::string text = j.dump(1, ' ', false, Json::error_handler_t::replace);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      Log::Error("could not write preferences to {}", tmp.string());
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path_, ec);
  if (ec) {
    Log::Error("could not replace preferences {}: {}", path_.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
