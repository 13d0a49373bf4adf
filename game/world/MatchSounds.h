#pragma once
#include "engine/math/Vector3.h"

/// The sounds of a match's happenings, played through the audio manager behind the player's
/// sound switch. Each name is held back while its last play still sounds, so a crowd of
/// hundreds hacking at a wall is heard as a steady chopping, not a roar; and only what the
/// camera sees is heard, as a far-off building falling would only confuse.
class MatchSounds {
 public:
  static constexpr const char* AxeHit = "axe_hit";
  static constexpr const char* BuildingFall = "building_fall";
  static constexpr const char* CarBreak = "car_break";
  static constexpr const char* LeaderEaten = "leader_eaten";
  static constexpr const char* RingShrink = "ring_shrink";

  /// Plays `name` at `volume` when `where` is in the match camera's view.
  static void PlaySeen(const char* name, const engine::Vector3& where, float volume);
  /// Plays `name` at `volume` wherever it happens (the ring concerns everybody).
  static void PlayEverywhere(const char* name, float volume);
};
