#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTag.h"

namespace engine {

struct TweenRecord;

/// How a looping tween starts its next pass: from the start again, backwards, or from where
/// the last pass ended (a move by +1 three times ends 3 further on).
enum class LoopType { Restart, Yoyo, Incremental };

/// A handle on a tween or sequence owned by the tween manager. It is a small value that stays
/// safe to hold and call after the tween has completed or been killed: it then reads as
/// inactive and every setter does nothing. Setters return the handle for chaining.
class Tween {
 public:
  Tween() = default;

  /// The curve over each pass (Ease::Unset keeps the tween's default).
  Tween& SetEase(Ease ease);
  /// A custom curve over each pass, progress 0..1 in, eased progress out; replaces SetEase.
  Tween& SetEase(EaseFunction curve);
  /// Seconds to wait before the first pass; only before the tween has started.
  Tween& SetDelay(float seconds);
  /// Number of passes (-1 forever; 0 reads as 1) and how each pass starts.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Called once when the last pass ends (never for a kill without completion).
  Tween& OnComplete(std::function<void()> fn);
  /// Called after every update that moved the value.
  Tween& OnUpdate(std::function<void()> fn);
  /// Called once when the tween is killed, whether it completed or not.
  Tween& OnKill(std::function<void()> fn);
  /// Tags the tween so that Tweens::Kill / IsTweening / Complete find it. An object tag also
  /// kills the tween when that object (or the game object owning that component) is destroyed.
  Tween& SetTarget(const TweenTag& tag);
  /// True: advances in unscaled time (keeps running while the game is paused with timeScale 0).
  Tween& SetUpdate(bool unscaled);
  /// The end value is an offset from the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  /// Swaps the ends: the target jumps now to the given value and tweens back to where it was.
  /// `relative` (or an earlier SetRelative) makes the given value an offset from the current one.
  Tween& From(bool relative = false);
  /// False keeps the tween after it completes (for Restart) until it is killed.
  Tween& SetAutoKill(bool autoKill);

  /// Stops and frees the tween; with `complete` it first jumps to its end (OnComplete runs).
  void Kill(bool complete = false);
  /// Jumps to the end of the last pass (a forever-looping tween to the end of a forward pass).
  void Complete();
  /// Holds the tween where it is.
  void Pause();
  /// Resumes a paused tween.
  void Play();
  /// Back to the start (values too) and playing; for tweens kept with SetAutoKill(false).
  void Restart();

  /// True until the tween is killed (or completes with auto-kill).
  bool IsActive() const;
  /// Active, not paused and not yet complete.
  bool IsPlaying() const;
  /// True once the last pass has ended.
  bool IsComplete() const;
  /// Seconds played since the delay ended, over all passes so far.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one pass, or of all passes (infinity for a forever loop); 0 when inactive.
  float Duration(bool includeLoops = true) const;

  bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

 protected:
  friend class TweenManager;
  Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
  TweenRecord* record() const;

  uint32_t slot_ = 0;
  uint32_t serial_ = 0;  // never reused, so a stale handle never finds a newer tween
};

}  // namespace engine
