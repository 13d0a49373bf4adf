/*
 * Adds one to the match's shared counter per call, or nothing when none is attached.
 */
#include "game/flow/TakeOverProbe.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(TakeOverProbe, OnHurtByOtherPlayer);

void TakeOverProbe::OnHurtByOtherPlayer(PlayerAgent* /*taker*/) {
  if (takenFromHere) ++*takenFromHere;
}
