#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

/// A colour of a character part: either its own colour or the team colour times a shade.
struct SkinColor {
  engine::Color color = engine::Color::white;  // own colour, or the shade (grey) for team faces
  bool team = false;

  /// "#RRGGBB" for an own colour, "team" or "team*0.6" for a shaded team colour.
  static std::optional<SkinColor> Parse(const std::string& text);
};

/// One skin: which shapes it wears and their colours, as the skin table lists them.
struct SkinDefinition {
  int id = 0;
  std::string name;
  engine::Color teamColor = engine::Color::gray;  // the colour the skin is shown in when no match assigns one
  std::string hat = "none", hair = "none", top = "tshirt";
  std::vector<std::string> extras;
  std::map<std::string, SkinColor> colors;  // by part: skin, hair, hat, hatTrim, shirt, trim, legs, shoes, extra

  /// The colour of a part, or the default every skin shares.
  SkinColor Color(const std::string& part) const;
  bool HasExtra(const std::string& extra) const;
};

/// Every skin by id, read from the skin table ("config/skins"). Ids are dense from 0; a bad entry
/// is logged with its id and replaced by the plain pedestrian so every id still builds.
class SkinTable {
 public:
  /// The table from its JSON text (`{"skins": [...]}`); errors are logged, never thrown.
  static SkinTable FromJson(const engine::Json& json, const std::string& fileName = "config/skins");
  /// The table from the assets; empty (with a log line) when the file is missing.
  static SkinTable Load();

  int count() const { return static_cast<int>(skins_.size()); }
  /// The skin of that id; ids outside the table give skin 0 (or a default skin when empty).
  const SkinDefinition& Get(int id) const;

 private:
  std::vector<SkinDefinition> skins_;
};
