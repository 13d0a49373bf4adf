/*
 * Cycles one video through loading, playable and playing; each close starts the next load, so the
 * cycle keeps itself going.
 */
#include "game/services/sim/VideoAdBridgeSimulator.h"

#include "game/services/Loom.h"
#include "game/services/sim/AdSimulator.h"
#include "game/services/sim/AdSimulatorConfig.h"

void VideoAdBridgeSimulator::Load() {
  // A call during a load, or with a video ready, starts no second timer.
  if (playable_ || loading_) return;
  loading_ = true;
  ZOL::Loom::QueueOnMainThread(
      [this] {
        loading_ = false;
        playable_ = true;
        if (playableCb_) playableCb_();
      },
      AdSimulatorConfig::Instance().loadSeconds);
}

void VideoAdBridgeSimulator::Play() {
  if (!playable_) return;
  playable_ = false;
  // Cleared for each play, so a close without completion reports end_(false, false).
  watched_ = false;
  AdSimulator::Instance()->OpenVideo(
      AdSimulatorConfig::Instance().videoSeconds,
      [this] {
        watched_ = true;
        if (completed_) completed_();
      },
      [this] {
        if (end_) end_(watched_, false);
        if (close_) close_();
        Load();  // the next video gets ready, as the SDK refills
      });
  if (start_) start_();
}
