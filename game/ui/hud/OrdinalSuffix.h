#pragma once
#include <array>
#include <string>

/// Places written with their English ordinal suffix, from place index 0: "1st", "2nd", "3rd",
/// "4th"; every later place ends in "th" like the fourth.
inline std::string PlaceText(int index, const std::array<const char*, 4>& suffixes) {
  const int slot = index < 0 ? 0 : index > 3 ? 3 : index;
  return std::to_string(index + 1) + suffixes[slot];
}
