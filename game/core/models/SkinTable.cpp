/*
 * Turns the JSON skin list into a table indexed by id, and looks up skins and part colours in it.
 * FromJson makes one row per usable entry, using ReadSkin for the fields and SkinColor::Parse for
 * colour text, then names the gaps in the log. Lookups never fail: Get falls back to a row or a
 * default skin, and Color falls back to the shared part colours.
 */
#include "game/core/models/SkinTable.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using engine::Json;
using engine::Log;

// "team" gives shade 1, "team*0.6" gives a grey of 0.6 on all three channels, and "teams" or a
// bare "team*" is refused. Text without the team prefix must be a hex colour.
std::optional<SkinColor> SkinColor::Parse(const std::string& text) {
  SkinColor c;
  if (text.rfind("team", 0) == 0) {
    c.team = true;
    float shade = 1.0f;
    if (text.size() > 5 && text[4] == '*') {
      char* end = nullptr;
      shade = std::strtof(text.c_str() + 5, &end);
      // No digits after the star, or anything left behind the number as in "team*0.6x", refuses
      // the whole text.
      if (end == text.c_str() + 5 || *end != '\0') return std::nullopt;
    } else if (text.size() != 4) {
      return std::nullopt;
    }
    c.color = engine::Color(shade, shade, shade, 1.0f);
    return c;
  }
  if (!engine::Color::FromHex(text, c.color)) return std::nullopt;
  return c;
}

SkinColor SkinDefinition::Color(const std::string& part) const {
  if (auto it = colors.find(part); it != colors.end()) return it->second;
  static const std::map<std::string, std::string> defaults = {
      {"skin", "#F6CDAE"}, {"hair", "#5A3B2A"},  {"hat", "#FFFFFF"},   {"hatTrim", "team"},  {"shirt", "team"},
      {"trim", "#FFFFFF"}, {"legs", "team*0.6"}, {"shoes", "#3B3F4A"}, {"extra", "#FFFFFF"},
  };
  auto d = defaults.find(part);
  // The result of Parse is used unchecked, so every text in the defaults must stay parsable. A
  // part in neither map gets plain white.
  return d == defaults.end() ? SkinColor{} : *SkinColor::Parse(d->second);
}

bool SkinDefinition::HasExtra(const std::string& extra) const {
  return std::find(extras.begin(), extras.end(), extra) != extras.end();
}

namespace {
// On failure s may already be half filled, so the caller has to discard it.
bool ReadSkin(const Json& j, SkinDefinition& s, std::string& error) {
  if (!j.is_object()) return error = "not an object", false;
  s.name = j.value("name", std::string());
  s.hat = j.value("hat", std::string("none"));
  s.hair = j.value("hair", std::string("none"));
  s.top = j.value("top", std::string("tshirt"));
  if (auto e = j.find("extras"); e != j.end()) {
    if (!e->is_array()) return error = "extras is not a list", false;
    for (const auto& x : *e)
      if (x.is_string()) s.extras.push_back(x.get<std::string>());
  }
  // A missing teamColor goes through the same parser as the default text, so only a present but
  // unreadable one fails.
  if (!engine::Color::FromHex(j.value("teamColor", std::string("#9EA3A8")), s.teamColor))
    return error = "teamColor is not a colour", false;
  if (auto c = j.find("colors"); c != j.end() && c->is_object()) {
    for (const auto& [part, value] : c->items()) {
      auto parsed = value.is_string() ? SkinColor::Parse(value.get<std::string>()) : std::nullopt;
      if (!parsed) return error = "colour of " + part + " is not a colour or team shade", false;
      s.colors[part] = *parsed;
    }
  }
  return true;
}
}  // namespace

SkinTable SkinTable::FromJson(const Json& json, const std::string& fileName) {
  SkinTable t;
  const auto list = json.is_object() ? json.find("skins") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    Log::Error("{}: expected {{\"skins\": [...]}}", fileName);
    return t;
  }
  std::vector<bool> seen;
  for (const auto& j : *list) {
    // A missing id becomes -1 and is skipped with the other unusable ones; the cap of 255 also
    // bounds how far one entry can grow the table.
    const int id = j.is_object() ? j.value("id", -1) : -1;
    if (id < 0 || id > 255) {
      Log::Error("{}: skin without a usable id skipped", fileName);
      continue;
    }
    // Both vectors grow together: id 5 in an empty table makes six rows, 0 to 4 waiting for their
    // entries.
    if (static_cast<int>(t.skins_.size()) <= id) t.skins_.resize(id + 1), seen.resize(id + 1, false);
    // Marked before reading, so a broken entry is logged once for its own error and not again as
    // missing.
    seen[id] = true;
    SkinDefinition s;
    s.id = id;
    std::string error;
    if (!ReadSkin(j, s, error)) {
      Log::Error("{}: skin {}: {}; it shows as the plain pedestrian", fileName, id, error);
      s = SkinDefinition{};
      s.id = id;
    }
    t.skins_[id] = std::move(s);
  }
  for (size_t i = 0; i < t.skins_.size(); ++i)
    if (!seen[i]) {
      Log::Error("{}: no skin {}; it shows as the plain pedestrian", fileName, i);
      // A row made only by resizing still has id 0 and needs its own.
      t.skins_[i].id = static_cast<int>(i);
    }
  return t;
}

SkinTable SkinTable::Load() {
  auto json = engine::Resources::LoadJson("config/skins");
  if (!json) return SkinTable{};
  return FromJson(*json);
}

const SkinDefinition& SkinTable::Get(int id) const {
  static const SkinDefinition fallback;
  if (skins_.empty()) return fallback;
  // Row 0 exists here because the empty table was handled first.
  if (id < 0 || id >= count()) return skins_[0];
  return skins_[id];
}
