#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// A timeline of tweens and callbacks played as one tween: loops, ease (over the whole
/// timeline), tags, kill and complete apply to it and its children together. Tweens added to it
/// must be fresh (not yet started, not in another sequence) and fully set up (delay, loops,
/// ease) before they are added; the sequence then owns their time: a child's delay is a gap
/// before it on the timeline, its own pause, unscaled flag and Complete do nothing, and a child
/// looping forever plays once. Restart and Incremental loops of the sequence both replay it from the start.
/// Callbacks fire on forward passes only.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `tween` at the current end of the timeline.
  Sequence& Append(Tween tween);
  /// Adds `tween` at the start time of the last appended, joined or inserted tween.
  Sequence& Join(Tween tween);
  /// Adds `tween` at `time` seconds from the start of the timeline.
  Sequence& Insert(float time, Tween tween);
  /// Extends the end of the timeline by `seconds`.
  Sequence& AppendInterval(float seconds);
  /// Shifts everything on the timeline `seconds` later.
  Sequence& PrependInterval(float seconds);
  /// Calls `fn` at the current end of the timeline.
  Sequence& AppendCallback(std::function<void()> fn);
  /// Calls `fn` at `time` seconds from the start of the timeline.
  Sequence& InsertCallback(float time, std::function<void()> fn);

 private:
  friend class TweenManager;
  Sequence(uint32_t slot, uint32_t serial) : Tween(slot, serial) {}
};

}  // namespace engine
