#include "engine/core/Prefs.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Keep the unreadable file for the player (or support) to recover; pick a name that is free.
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
    Log::Error("preferences {} are unreadable and could not be moved aside ({}); they will not be overwritten",
               path.string(), ec.message());
  else
    Log::Error("preferences {} were unreadable; kept as {} and started with defaults", path.string(), aside.string());
}
bool keepOut = false;  // set when an unreadable file could not be moved: never write over it
}  // namespace

void Prefs::Open(const fs::path& path) {
  path_ = path;
  values_.clear();
  keepOut = false;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  Json j = Json::parse(ss.str(), nullptr, false);
  bool ok = !j.is_discarded() && j.is_object();
  if (ok) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Json& v = *it;
      if (v.is_number_integer())
        values_[it.key()] = v.get<int>();
      else if (v.is_number_float())
        values_[it.key()] = v.get<float>();
      else if (v.is_string())
        values_[it.key()] = v.get<std::string>();
      else if (v.is_object() && v.contains("f") && v["f"].is_number())
        values_[it.key()] = v["f"].get<float>();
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
    Log::WarningOnce("prefs-keepout", "preferences not written: the unreadable file is still in place");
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
    std::string text = j.dump(1);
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
