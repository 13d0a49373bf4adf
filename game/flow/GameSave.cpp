#include "game/flow/GameSave.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/RichText.h"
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

  // Any whole number is an int of the record; beyond an int it is clamped here and to the
  // member's own range afterwards.
  static bool IsInt(const OrderedJson& j) { return j.is_number_integer(); }
  static int ToInt(const OrderedJson& j) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(hi)) return static_cast<int>(hi);
    return static_cast<int>(std::clamp(j.get<int64_t>(), lo, hi));
  }
  void operator()(const char* name, int& value) {
    if (auto it = in.find(name); it != in.end()) Take(name, IsInt(*it), [&] { value = ToInt(*it); });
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
    Take(name, good, [&] {
      value.clear();
      for (auto& e : *it) value.push_back(ToInt(e));
    });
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

// Keeps a stored member in the range the game can work with (a count one short of overflowing,
// a negative upgrade level that wraps into the biggest bonus), with one log line.
void ClampMember(const char* name, int& value, int lo, int hi) {
  const int kept = std::clamp(value, lo, hi);
  if (kept == value) return;
  Log::Warning("save data: {} {} is out of range {}..{}; using {}", name, value, lo, hi, kept);
  value = kept;
}

constexpr int kMaxCount = 1'000'000'000;  // leaves room for what a match adds
constexpr int kMaxRank = 99;
constexpr int kMaxUpgradeLevel = 9999;
// The home screen's rank bar fills one rank per cycle with touches blocked: a pending amount of
// ten best matches, and at most two ranks' worth inside the current one, is all play can leave.
constexpr int kMaxPendingExp = 400;
// The home screen's name field takes 16 characters; a longer stored name (an old build, a hand edit)
// would run across the leader's tag and every rank row.
constexpr size_t kMaxNameChars = 16;

bool IsControlChar(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void ClampName(std::string& name) {
  std::u32string chars = engine::DecodeUtf8(name);
  const size_t before = chars.size();
  std::erase_if(chars, IsControlChar);
  if (chars.size() > kMaxNameChars) chars.resize(kMaxNameChars);
  if (chars.size() == before) return;
  Log::Warning("save data: userName has control characters or is longer than {} characters; it is cut", kMaxNameChars);
  name = engine::EncodeUtf8(chars);
}

}  // namespace

void GameSave::SaveData::ClampToValidRanges() {
  for (auto [name, member] : {std::pair{"level", &level},
                              {"playCount", &playCount},
                              {"gold", &gold},
                              {"collectPeople", &collectPeople},
                              {"highScore", &highScore}})
    ClampMember(name, *member, 0, kMaxCount);
  ClampMember("userRank", userRank, 0, kMaxRank);
  ClampMember("exp", exp, 0, 2 * ConfigManager::GetRankMaxExp(userRank));
  ClampMember("expAdd", expAdd, 0, kMaxPendingExp);
  const int skinLevels = static_cast<int>(ConfigManager::SkinIdList.size());
  ClampMember("userSkinIndex", userSkinIndex, 0, std::max(skinLevels - 1, 0));
  ClampMember("skinRewardLevel", skinRewardLevel, 0, skinLevels);
  ClampMember("levelStartBigger", levelStartBigger, 0, kMaxUpgradeLevel);
  ClampMember("levelBuildingDamage", levelBuildingDamage, 0, kMaxUpgradeLevel);
  ClampMember("levelIncomeAddition", levelIncomeAddition, 0, kMaxUpgradeLevel);
  ClampName(userName);
  for (int& state : unlockBuildings)
    ClampMember("unlockBuildings[]", state, static_cast<int>(UnlockBuildingState::LOCKED),
                static_cast<int>(UnlockBuildingState::UNLOCK));
}

GameSave::SaveData::SaveData() : skinRewardLevel(ConfigManager::StartSkinLevel), userName(ConfigManager::DefaultName) {}

std::string GameSave::SaveData::ToJson() const {
  OrderedJson out = OrderedJson::object();
  Writer w{out};
  const_cast<SaveData*>(this)->Visit(w);
  // A name that is not UTF-8 (cut mid-character) is stored repaired: a throw here loses the save.
  return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool GameSave::SaveData::FromJson(const std::string& text) {
  OrderedJson in = OrderedJson::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) return false;
  Reader r{in};
  Visit(r);
  ClampToValidRanges();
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
