#pragma once

/// Where a collection-city building stands; stored as these numbers in SaveData.unlockBuildings.
enum class UnlockBuildingState {
  LOCKED = 0,                  // not yet won
  HAS_COLLECT = 1,             // collapsed in a match, not yet seen
  HAS_COLLECT_ENTER_HOME = 2,  // announced on the home screen, waiting for the collection city
  UNLOCK = 3,                  // shown in the collection city
};
