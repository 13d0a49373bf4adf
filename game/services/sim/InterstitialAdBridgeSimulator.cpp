/*
 * Takes each placement id through a cycle of delayed fill, filled and shown, with its state kept
 * in units_ and looked up by id at every step.
 */
#include "game/services/sim/InterstitialAdBridgeSimulator.h"

#include "game/services/Loom.h"
#include "game/services/sim/AdSimulator.h"
#include "game/services/sim/AdSimulatorConfig.h"

void InterstitialAdBridgeSimulator::Fill(int pid) {
  auto it = units_.find(pid);
  if (it == units_.end() || it->second.filling || it->second.filled) return;
  it->second.filling = true;
  ZOL::Loom::QueueOnMainThread(
      [this, pid] {
        // The unit may have been erased during the delay, so it is looked up again rather than
        // captured.
        auto unit = units_.find(pid);
        if (unit == units_.end()) return;
        unit->second.filling = false;
        unit->second.filled = true;
      },
      AdSimulatorConfig::Instance().loadSeconds);
}

void InterstitialAdBridgeSimulator::Show(int pid) {
  auto it = units_.find(pid);
  if (it == units_.end()) return;
  Unit& unit = it->second;
  if (!unit.filled) {
    if (unit.showError) unit.showError(kNotFilled);
    return;
  }
  // One fill pays for one show: a second Show without another Fill reports kNotFilled.
  unit.filled = false;
  AdSimulator::Instance()->OpenInterstitial([this, pid] {
    auto closed = units_.find(pid);
    if (closed != units_.end() && closed->second.dismissed) closed->second.dismissed();
  });
  if (unit.present) unit.present();
}
