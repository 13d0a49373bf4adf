/*
 * Answers banner loads after a configured delay and passes show and hide on to the simulator.
 */
#include "game/services/sim/BannerAdBridgeSimulator.h"

#include "game/services/Loom.h"
#include "game/services/sim/AdSimulator.h"
#include "game/services/sim/AdSimulatorConfig.h"

void BannerAdBridgeSimulator::Load() {
  // Requests during a pending load are dropped, so they share its single answer.
  if (loading_) return;
  loading_ = true;
  ZOL::Loom::QueueOnMainThread(
      [this] {
        loading_ = false;
        if (loaded_) loaded_();
      },
      AdSimulatorConfig::Instance().loadSeconds);
}

void BannerAdBridgeSimulator::Show() { AdSimulator::Instance()->SetBannerVisible(true); }

void BannerAdBridgeSimulator::Hide() {
  // Avoids creating the simulator just to hide a banner.
  if (AdSimulator* sim = AdSimulator::Existing()) sim->SetBannerVisible(false);
}
