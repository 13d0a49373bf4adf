#pragma once
#include <functional>

/// What the result window hands the skin unlock window: the people of this match, and what to do
/// once that window is done. A window type registered as "UISkinUnlock" that handles the message
/// "OpenSkinUnlock" with this payload takes over; without one, the flow goes straight on.
struct SkinUnlockRequest {
  int collectPeople = 0;
  std::function<void()> onClosed;
};
