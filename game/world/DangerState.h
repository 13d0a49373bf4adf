#pragma once

/// Where the current stage of the shrinking ring stands.
enum class DangerState : int {
  Wait = 0,    // before the next safe circle is announced
  Start = 1,   // the safe circle is shown, the boundary has not moved yet
  Danger = 2,  // the boundary is closing in on the safe circle
  End = 3,     // the stage is over (for good after the last one)
};
