/*
 * Converts an Ease to its name in JSON and back.
 */
#pragma once
// Eases are written in layout files by name ("InOutBack").
#include <nlohmann/json.hpp>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
inline void to_json(nlohmann::json& j, const Ease& e) { j = EaseName(e); }
inline void from_json(const nlohmann::json& j, Ease& e) {
  const std::string name = j.get<std::string>();
  // The search runs from Unset to InOutBounce, so a new ease must lie between those two to be
  // readable.
  for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i)
    if (name == EaseName(static_cast<Ease>(i))) {
      e = static_cast<Ease>(i);
      return;
    }
  throw nlohmann::json::other_error::create(501, "unknown ease '" + name + "'", &j);
}
}  // namespace engine
