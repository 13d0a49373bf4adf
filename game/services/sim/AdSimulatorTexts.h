#pragma once
#include <string>

/// The desktop ad simulator's own texts in the game's ten languages, kept as one small table so
/// that it folds into the game's word table as it stands.
class AdSimulatorTexts {
 public:
  enum Key { Banner, Interstitial, Close, Video, RewardIn, WatchToTheEnd, CloseEarly, RewardEarned, KeyCount };
  /// The text of `key` in the language the player chose ("game_language"), else English.
  static std::string Get(Key key);
  /// The text of `key` in a language code of the game (EN ZH TW RU ES PT FR DE JP KO); English for others.
  static std::string Get(Key key, const std::string& languageCode);
};
