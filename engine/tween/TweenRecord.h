#pragma once
// The tween manager's per-tween state. Only the tween module's own sources include this.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTag.h"

namespace engine {

/// One entry on a sequence's timeline: a child tween or a callback.
struct SequenceItem {
  float at = 0.0f;  // seconds from the start of the sequence
  Tween tween;      // empty for a callback
  std::function<void()> callback;
  float span = 0.0f;     // child delay + all its passes
  float time = 0.0f;     // where the child was last put, 0..span
  bool entered = false;  // the sequence has reached `at` at least once
  bool fired = false;    // callback ran in the current forward pass
};

struct TweenRecord {
  uint32_t slot = 0;
  uint32_t serial = 0;
  std::unique_ptr<TweenDriver> driver;  // null for sequences and timers
  bool isSequence = false;

  float duration = 0.0f;  // one pass, seconds
  float delay = 0.0f;
  int loops = 1;  // -1 forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  Ease defaultEase = Ease::OutQuad;
  EaseFunction customEase;
  bool unscaled = false;
  bool relative = false;
  bool autoKill = true;
  TweenTag tag;
  std::function<void()> onComplete, onUpdate, onKill;

  bool playing = true;
  bool started = false;  // driver has read its start
  bool complete = false;
  bool killed = false;
  bool busy = false;  // inside its own update (callbacks may be running)
  bool completeRequested = false;
  float delayLeft = 0.0f;
  float elapsed = 0.0f;  // over all passes, delay excluded
  Tween parent;          // the sequence that drives it, if any

  // Sequences only.
  std::vector<SequenceItem> items;  // kept sorted by `at`, stable
  float lastAddAt = 0.0f;
  float seqTime = 0.0f;  // timeline position after ease, current pass
  int seqLoop = 0;

  float FullDuration() const;
  float EasedProgress(float t) const;
};

}  // namespace engine
