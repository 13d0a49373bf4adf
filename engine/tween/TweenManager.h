#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTag.h"

namespace engine {

class Engine;
class Object;
struct TweenRecord;
struct SequenceItem;

/// Owns and advances every tween of an engine, in the frame's Tweens phase. Tweens update in
/// creation order; one created during an update (from a callback) first moves on the next one.
/// Callbacks may create, kill or complete any tween, their own included.
/// Game code talks to it through `Tween` handles and the `Tweens` functions.
class TweenManager {
 public:
  /// Attaches the manager to `engine` (once; later calls return the same one) and hooks the
  /// Tweens phase and the destroy listener.
  static TweenManager* Install(Engine& engine);
  /// The manager of the running engine, installed on first use; null when there is no engine.
  static TweenManager* Get();
  /// The installed manager, or null; never installs.
  static TweenManager* Installed() { return current_; }

  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// A new playing tween of `duration` seconds driving `driver` (null: a plain timer).
  Tween Create(std::unique_ptr<TweenDriver> driver, float duration, Ease defaultEase = Ease::OutQuad);
  /// A new empty sequence.
  Sequence CreateSequence();
  /// Advances every playing top-level tween by its frame time; the Tweens phase calls it.
  void Update();

  /// True while a tween with a matching tag runs (paused or finished ones do not count).
  bool IsTweening(const TweenTag& tag) const;
  /// Kills the matching tweens (completing them first with `complete`); returns how many.
  int Kill(const TweenTag& tag, bool complete);
  /// Completes the matching top-level tweens; returns how many.
  int Complete(const TweenTag& tag);
  /// Kills every tween without completing it.
  void KillAll();
  /// Top-level tweens and sequences currently playing.
  int TotalPlaying() const;
  /// Tweens not yet killed, sequence children included.
  size_t ActiveCount() const;

  // --- used by the handles (Tween, Sequence) ---
  TweenRecord* Find(uint32_t slot, uint32_t serial) const;
  TweenRecord* Find(const Tween& t) const { return Find(t.slot_, t.serial_); }
  void Kill(TweenRecord* r, bool complete);
  void Complete(TweenRecord* r);
  void Restart(TweenRecord* r);
  void SetTag(TweenRecord* r, const TweenTag& tag);
  void ApplyFrom(TweenRecord* r, bool relative);
  bool IsRunning(const TweenRecord* r) const;
  void AddToSequence(TweenRecord* seq, const Tween& child, float at);
  void AddCallback(TweenRecord* seq, std::function<void()> fn, float at);
  void ShiftSequence(TweenRecord* seq, float seconds);
  bool CanEditSequence(const TweenRecord* seq) const;

 private:
  struct Slot {
    TweenRecord* record = nullptr;
    uint32_t serial = 0;
  };
  bool Alive(const TweenRecord* r) const;
  void Step(TweenRecord* r, float dt);
  void Start(TweenRecord* r);
  void Finish(TweenRecord* r);
  void AfterStep(TweenRecord* r, bool reachedEnd);
  void Goto(TweenRecord* r, float elapsed);
  void GotoPass(TweenRecord* r, int pass, float local);
  void SequencePass(TweenRecord* seq, int pass, float t);
  void MoveTimeline(TweenRecord* seq, float to);
  void Rewind(TweenRecord* seq);
  void Place(SequenceItem& item, float time);
  void TrackTag(const TweenRecord* r, int delta);
  void OnObjectDestroyed(Object* obj);
  void Compact();
  Tween Register(std::unique_ptr<TweenRecord> r);

  Engine* engine_;
  std::vector<std::unique_ptr<TweenRecord>> records_;  // creation order; killed ones until Compact
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::unordered_map<int, int> objectTags_;  // live tweens per tagged object id (and owner id)
  size_t killedPending_ = 0;
  bool updating_ = false;

  static inline TweenManager* current_ = nullptr;
  static inline uint32_t nextSerial_ = 1;
};

}  // namespace engine
