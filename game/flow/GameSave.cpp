#include "game/flow/GameSave.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/ConfigManager.h"

using engine::Log;
using engine::Prefs;
using OrderedJson = nlohmann::ordered_json;

namespace {

// Writes each field into an ordered object, so the text keeps the declaration order.
struct Writer {
  OrderedJson& out;
  template <class T>
  void operator()(const char* name, const T& value) {
    out[name] = value;
  }
};

// Reads each present member; a member of the wrong type keeps its default and marks the read bad.
struct Reader {
  const OrderedJson& in;
  bool ok = true;

  static bool IsInt(const OrderedJson& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!j.is_number_integer()) return false;
    int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  void operator()(const char* name, int& value) {
    if (auto it = in.find(name); it != in.end()) Take(name, IsInt(*it), [&] { value = it->template get<int>(); });
  }
  void operator()(const char* name, bool& value) {
    if (auto it = in.find(name); it != in.end())
      Take(name, it->is_boolean(), [&] { value = it->template get<bool>(); });
  }
  void operator()(const char* name, std::string& value) {
    if (auto it = in.find(name); it != in.end())
      Take(name, it->is_string(), [&] { value = it->template get<std::string>(); });
  }
  void operator()(const char* name, std::vector<int>& value) {
    auto it = in.find(name);
    if (it == in.end()) return;
    bool good = it->is_array();
    if (good)
      for (auto& e : *it) good = good && IsInt(e);
    Take(name, good, [&] { value = it->template get<std::vector<int>>(); });
  }
  template <class F>
  void Take(const char* name, bool good, F assign) {
    if (good) {
      assign();
      return;
    }
    ok = false;
    Log::Error("save data: member {} has the wrong type; it keeps its default", name);
  }
};

}  // namespace

GameSave::SaveData::SaveData() : skinRewardLevel(ConfigManager::StartSkinLevel), userName(ConfigManager::DefaultName) {}

std::string GameSave::SaveData::ToJson() const {
  OrderedJson out = OrderedJson::object();
  Writer w{out};
  const_cast<SaveData*>(this)->Visit(w);
  return out.dump();
}

bool GameSave::SaveData::FromJson(const std::string& text) {
  OrderedJson in = OrderedJson::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) return false;
  Reader r{in};
  Visit(r);
  return r.ok;
}

void GameSave::Load() {
  const std::string key = SaveKey();
  if (!Prefs::HasKey(key)) return;
  std::string text = Prefs::GetString(key);
  SaveData loaded;
  if (loaded.FromJson(text)) {
    Data() = std::move(loaded);
    return;
  }
  KeepAside(text);
  // A text that parsed but had bad members still carries the rest of the progress.
  OrderedJson probe = OrderedJson::parse(text, nullptr, false);
  if (!probe.is_discarded() && probe.is_object()) Data() = std::move(loaded);
}

void GameSave::KeepAside(const std::string& text) {
  // The next Save overwrites the key, so the unreadable text goes under a key of its own first.
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string backup = SaveKey() + ".corrupt-" + std::to_string(stamp.count());
  for (int i = 1; Prefs::HasKey(backup); ++i)
    backup = SaveKey() + ".corrupt-" + std::to_string(stamp.count()) + "-" + std::to_string(i);
  Prefs::SetString(backup, text);
  Instance().lastBackupKey_ = backup;
  Log::Error("save data under {} could not be read; kept as {}", SaveKey(), backup);
}

void GameSave::Save() { Prefs::SetString(SaveKey(), Data().ToJson()); }

float GameSave::GetBuildingUnlockProgress() {
  const auto& list = Data().unlockBuildings;
  if (list.empty()) return 0.0f;
  int unlocked = 0;
  for (int s : list) unlocked += s == static_cast<int>(UnlockBuildingState::UNLOCK);
  return static_cast<float>(unlocked) / static_cast<float>(list.size());
}

void GameSave::UnlockBuilding(int index) {
  if (index < 0) {
    Log::Warning("UnlockBuilding: no building {}", index);
    return;
  }
  auto& list = Data().unlockBuildings;
  if (index >= static_cast<int>(list.size())) list.resize(index + 1, static_cast<int>(UnlockBuildingState::LOCKED));
  if (list[index] == static_cast<int>(UnlockBuildingState::LOCKED))
    list[index] = static_cast<int>(UnlockBuildingState::HAS_COLLECT);
}
