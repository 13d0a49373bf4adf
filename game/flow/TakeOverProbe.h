#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

class PlayerAgent;

/// Rides on a leader for the headless match report and counts the followers other teams take
/// from it; the crowd tells its leader of every such loss.
class TakeOverProbe : public engine::Behaviour {
 public:
  std::shared_ptr<int> takenFromHere;  // shared by every probe of one match

  void OnHurtByOtherPlayer(PlayerAgent* taker);
};
