/*
 * Picks facade colours by wrapped index and tints colours lighter or darker.
 */
#include "game/world/models/CityPalette.h"

using engine::Color;

Color CityPalette::Facade(int index) {
  static constexpr Color kFacades[kFacadeCount] = {mint, peach, lilac, sky, butter, coral};
  // An index of -1 becomes 5, coral.
  const int i = ((index % kFacadeCount) + kFacadeCount) % kFacadeCount;
  return kFacades[i];
}

Color CityPalette::Shade(const Color& c, float amount) {
  if (amount >= 0.0f) return Color::Lerp(c, Color::white, amount);
  // Darkening blends toward a dark violet, not black, so shaded pastels keep some colour.
  return Color::Lerp(c, Color(0.18f, 0.16f, 0.24f, 1.0f), -amount);
}
