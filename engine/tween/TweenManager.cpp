/*
 * Advances the top-level tweens once per frame and turns elapsed time into a pass number and a
 * position within that pass. Update calls Step, which uses up the delay, lets the driver read its
 * start and hands over to Goto and GotoPass; these write through the driver or, for a sequence,
 * move a timeline that places each child by the same route. Callbacks can run in the middle of
 * this, so the code checks killed after them, and busy puts off a completion until the step is
 * over. Killed records lose their slot at once but stay in records_ until Compact, which keeps raw
 * pointers valid during an update.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// ---------------------------------------------------------------- record helpers

float TweenRecord::FullDuration() const {
  // A forever loop of zero length counts as 0 rather than infinity, so it ends on its first step.
  if (loops < 0) return duration > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
  return duration * static_cast<float>(std::max(loops, 1));
}

float TweenRecord::EasedProgress(float t) const {
  if (customEase) return customEase(t);
  return Evaluate(ease == Ease::Unset ? defaultEase : ease, t);
}

// ---------------------------------------------------------------- installation

TweenManager* TweenManager::Install(Engine& engine) {
  // Returning the existing module keeps the frame step and the destroy listener from being hooked
  // twice.
  if (auto* existing = engine.GetModule<TweenManager>()) return existing;
  auto* m = engine.AddModule(std::make_unique<TweenManager>(engine));
  engine.AddStep(FrameStep::Tweens, [m] { m->Update(); });
  engine.AddDestroyListener([m](Object* obj) { m->OnObjectDestroyed(obj); });
  return m;
}

TweenManager* TweenManager::Get() {
  Engine* engine = Engine::Get();
  if (!engine) return nullptr;
  // current_ may belong to another engine, so it is used only when it matches the running one.
  if (current_ && current_->engine_ == engine) return current_;
  return Install(*engine);
}

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {
  current_ = this;
  slots_.push_back({});  // slot 0 is the empty handle
}

TweenManager::~TweenManager() {
  // The engine is going away: no callbacks, handles simply stop resolving.
  if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- creation and lookup

Tween TweenManager::Register(std::unique_ptr<TweenRecord> r) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  // Serial 0 is reserved: Find rejects it, and a parent with serial 0 means the tween has no
  // parent.
  if (nextSerial_ == 0) nextSerial_ = 1;
  r->slot = slot;
  r->serial = nextSerial_++;
  slots_[slot] = {r.get(), r->serial};
  Tween handle(slot, r->serial);
  records_.push_back(std::move(r));
  return handle;
}

Tween TweenManager::Create(std::unique_ptr<TweenDriver> driver, float duration, Ease defaultEase) {
  auto r = std::make_unique<TweenRecord>();
  r->driver = std::move(driver);
  // A negative or non-finite duration becomes 0, which Goto treats as already at the end.
  r->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  r->defaultEase = defaultEase;
  return Register(std::move(r));
}

Sequence TweenManager::CreateSequence() {
  auto r = std::make_unique<TweenRecord>();
  r->isSequence = true;
  // Linear keeps the timeline at clock speed unless an ease is set on the sequence itself.
  r->defaultEase = Ease::Linear;
  Tween t = Register(std::move(r));
  return Sequence(t.slot_, t.serial_);
}

TweenRecord* TweenManager::Find(uint32_t slot, uint32_t serial) const {
  if (serial == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.serial == serial ? s.record : nullptr;
}

// ---------------------------------------------------------------- the update

void TweenManager::Update() {
  updating_ = true;
  const size_t n = records_.size();  // tweens made by callbacks wait for the next update
  for (size_t i = 0; i < n; ++i) {
    // The pointer survives a callback that grows records_, because the vector moves only the
    // unique_ptrs and not the records.
    TweenRecord* r = records_[i].get();
    // Children are skipped because their sequence sets their time in Place; stepping them here
    // would advance them twice.
    if (r->killed || r->parent.serial_ != 0 || !r->playing || r->complete) continue;
    Step(r, r->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  updating_ = false;
  if (killedPending_ > 0) Compact();
}

bool TweenManager::Alive(const TweenRecord* r) const { return r->tag.alive() && (!r->driver || r->driver->alive()); }

void TweenManager::Step(TweenRecord* r, float dt) {
  if (!Alive(r)) {
    Kill(r, false);
    return;
  }
  if (r->delayLeft > 0.0f) {
    r->delayLeft -= dt;
    if (r->delayLeft > 0.0f) return;
    // Time beyond the delay is passed on to the tween: with 0.1 s of delay left and a 0.25 s
    // frame, it plays 0.15 s at once.
    dt = -r->delayLeft;
    r->delayLeft = 0.0f;
  }
  const float full = r->FullDuration();
  const float target = std::min(r->elapsed + dt, full);
  r->busy = true;
  // Starting only after the delay means the driver reads the value the target has at that moment.
  Start(r);
  if (!r->killed) Goto(r, target);
  r->busy = false;
  AfterStep(r, target >= full);
}

void TweenManager::Start(TweenRecord* r) {
  if (r->started) return;
  r->started = true;
  if (r->driver) r->driver->Begin(r->relative, false);
}

// Runs once the record's own callbacks are done: deferred completion, then the end.
void TweenManager::AfterStep(TweenRecord* r, bool reachedEnd) {
  if (r->killed) return;
  // A completion asked for during the step comes first; Complete moves to the end and calls Finish
  // itself.
  if (r->completeRequested) {
    r->completeRequested = false;
    Complete(r);
    return;
  }
  if (reachedEnd) Finish(r);
}

void TweenManager::Finish(TweenRecord* r) {
  if (r->complete) return;
  // Set before the callback, so a nested Finish returns at once. autoKill is read after it, so the
  // callback can still choose to keep the tween.
  r->complete = true;
  if (r->onComplete) {
    auto fn = r->onComplete;  // the callback may replace or kill its own tween
    fn();
  }
  if (!r->killed && r->autoKill) Kill(r, false);
}

// ---------------------------------------------------------------- positioning

void TweenManager::Goto(TweenRecord* r, float elapsed) {
  r->elapsed = elapsed;
  if (r->duration <= 0.0f) {
    GotoPass(r, r->loops > 0 ? r->loops - 1 : 0, 0.0f);
    return;
  }
  // The exact end belongs to the last pass, not to the start of one more. With duration 2 and 3
  // loops, elapsed 6 gives pass 2 at local 2, while elapsed 5 gives pass 2 at local 1.
  if (r->loops >= 0 && elapsed >= r->FullDuration()) {
    GotoPass(r, std::max(r->loops, 1) - 1, r->duration);
    return;
  }
  int pass = static_cast<int>(std::floor(elapsed / r->duration));
  float local = elapsed - static_cast<float>(pass) * r->duration;
  GotoPass(r, pass, std::clamp(local, 0.0f, r->duration));
}

void TweenManager::GotoPass(TweenRecord* r, int pass, float local) {
  float t = r->duration > 0.0f ? local / r->duration : 1.0f;
  // Odd yoyo passes run backwards: a quarter into pass 1, t is 0.75. The flip comes before easing,
  // so the way back retraces the same curve.
  if (r->loopType == LoopType::Yoyo && (pass & 1)) t = 1.0f - t;
  if (r->isSequence) {
    SequencePass(r, pass, t);
  } else if (r->driver) {
    r->driver->Apply(r->EasedProgress(t), r->loopType == LoopType::Incremental ? pass : 0);
  }
  if (!r->killed && r->onUpdate) {
    // The copy keeps the function alive if the callback sets a new OnUpdate on its own tween.
    auto fn = r->onUpdate;
    fn();
  }
}

// Sequences move their timeline pass by pass so that every child and callback on the way is
// visited in time order, even when one frame spans several passes.
void TweenManager::SequencePass(TweenRecord* seq, int pass, float t) {
  // seqLoop is the pass the timeline is in. An earlier pass, as after Restart, is reached by
  // rewinding and playing forward from pass 0.
  if (pass < seq->seqLoop) {
    Rewind(seq);
    seq->seqLoop = 0;
  }
  const bool yoyo = seq->loopType == LoopType::Yoyo;
  while (seq->seqLoop < pass && !seq->killed) {
    // Each skipped pass is played to its own end. A yoyo jump from pass 0 to pass 2 goes to
    // duration, then to 0, then to t; other loop types rewind between passes.
    const bool backwards = yoyo && (seq->seqLoop & 1);
    MoveTimeline(seq, backwards ? 0.0f : seq->duration);
    if (seq->killed) return;
    if (!yoyo) Rewind(seq);
    seq->seqLoop++;
  }
  if (seq->killed) return;
  // An ease may overshoot, but the timeline must stay within 0..duration.
  float to = std::clamp(seq->EasedProgress(t) * seq->duration, 0.0f, seq->duration);
  MoveTimeline(seq, to);
}

// Moves forward through the items in time order and backward in reverse. Where children write the
// same value, the later item therefore wins going forward and the earlier one going back.
void TweenManager::MoveTimeline(TweenRecord* seq, float to) {
  const float from = seq->seqTime;
  seq->seqTime = to;
  auto& items = seq->items;  // not edited once the sequence runs
  if (to >= from) {
    for (size_t i = 0; i < items.size(); ++i) {
      SequenceItem& it = items[i];
      if (to < it.at) continue;
      if (!it.tween.serial_) {
        if (it.fired) continue;
        it.fired = true;
        if (it.callback) it.callback();
      } else {
        // Capping at span puts a child that was jumped over exactly at its end: an item at 1 with
        // span 2 gets time 2 when the timeline moves to 5.
        float time = std::min(to - it.at, it.span);
        // An unmoved child is not written again, so a finished one leaves the target free for
        // later items. The entered test lets the first placement at time 0 through.
        if (it.entered && time == it.time) continue;
        it.entered = true;
        Place(it, time);
      }
      if (seq->killed) return;
    }
  } else {
    for (size_t i = items.size(); i-- > 0;) {
      SequenceItem& it = items[i];
      if (!it.tween.serial_) {
        // Callbacks do not run backwards; moving to before one only arms it for the next forward
        // pass.
        if (to < it.at) it.fired = false;
        continue;
      }
      if (!it.entered) continue;
      float time = std::clamp(to - it.at, 0.0f, it.span);
      if (time == it.time) continue;
      Place(it, time);
      if (seq->killed) return;
    }
  }
}

void TweenManager::Rewind(TweenRecord* seq) {
  MoveTimeline(seq, 0.0f);
  // Moving to 0 does not re-arm a callback placed at 0, since 0 is not before it, so the flags are
  // cleared here.
  for (auto& it : seq->items) it.fired = false;
}

// Puts a child at `time` seconds into its item, delay included. Unlike Finish it does not
// auto-kill a child that reaches its end, so the sequence can rewind and replay it.
void TweenManager::Place(SequenceItem& item, float time) {
  item.time = time;
  TweenRecord* c = Find(item.tween);
  if (!c || c->killed) return;
  if (!Alive(c)) {
    Kill(c, false);
    return;
  }
  float local = time - c->delay;
  if (local < 0.0f) {
    // A child still in its delay is left untouched if it never started; one that has started goes
    // back to its start value.
    if (!c->started) return;
    local = 0.0f;
  }
  const float full = c->FullDuration();
  local = std::min(local, full);
  c->busy = true;
  Start(c);
  if (!c->killed) Goto(c, local);
  c->busy = false;
  if (c->killed) return;
  c->completeRequested = false;  // the sequence owns its children's time
  if (local < full) {
    // Moving back from the end clears this, so onComplete runs again the next time the child gets
    // there.
    c->complete = false;
  } else if (!c->complete) {
    c->complete = true;
    if (c->onComplete) {
      auto fn = c->onComplete;
      fn();
    }
  }
}

// ---------------------------------------------------------------- control

void TweenManager::Kill(TweenRecord* r, bool complete) {
  if (!r || r->killed) return;
  if (complete && !r->complete) {
    if (r->busy) {
      // Inside its own callback: finish the step first, then complete and go.
      r->completeRequested = true;
      r->autoKill = true;
      return;
    }
    // Forces Finish to kill the tween even if it was set to be kept.
    r->autoKill = true;
    Complete(r);
    // Complete refuses a sequence child, which is then killed below without jumping to its end.
    if (r->killed) return;
  }
  // The flag and the slot are dealt with before children and onKill, so a nested Kill returns at
  // once and the tween's own handle already reads as inactive inside onKill.
  r->killed = true;
  r->playing = false;
  ++killedPending_;
  TrackTag(r, -1);
  slots_[r->slot] = {};
  freeSlots_.push_back(r->slot);
  for (auto& it : r->items)
    if (TweenRecord* c = Find(it.tween)) Kill(c, false);
  if (r->onKill) {
    auto fn = std::move(r->onKill);
    r->onKill = nullptr;
    fn();
  }
}

void TweenManager::Complete(TweenRecord* r) {
  if (!r || r->killed || r->complete || r->parent.serial_ != 0) return;
  if (r->busy) {
    r->completeRequested = true;
    return;
  }
  if (!Alive(r)) {
    Kill(r, false);
    return;
  }
  r->delayLeft = 0.0f;
  r->busy = true;
  Start(r);
  if (!r->killed) {
    // An endless loop has no last pass, and its infinite full duration cannot be turned into a
    // pass number.
    if (r->loops < 0)
      GotoPass(r, 0, r->duration);  // the end of a forward pass
    else
      Goto(r, r->FullDuration());
  }
  r->busy = false;
  if (r->killed) return;
  r->completeRequested = false;
  Finish(r);
}

void TweenManager::Restart(TweenRecord* r) {
  if (!r || r->killed || r->parent.serial_ != 0) return;
  r->complete = false;
  r->playing = true;
  r->delayLeft = r->delay;
  // Before the first start there is no value to restore, so resetting the delay is enough. A
  // started tween keeps the start value it read then.
  if (!r->started) return;
  if (!Alive(r)) {
    Kill(r, false);
    return;
  }
  r->busy = true;
  Goto(r, 0.0f);
  r->busy = false;
  for (auto& it : r->items) it.fired = false;
  if (r->completeRequested && !r->killed) {
    r->completeRequested = false;
    Complete(r);
  }
}

void TweenManager::ApplyFrom(TweenRecord* r, bool relative) {
  if (r->started || !r->driver) return;
  // Marking it started here stops Start from calling Begin again and losing the swapped ends. The
  // write below moves the target at once, even when a delay is set.
  r->started = true;
  r->driver->Begin(relative || r->relative, true);
  r->driver->Apply(r->EasedProgress(0.0f), 0);
}

// Walks up the parents, so a child counts as running only while all sequences above it do. The
// depth limit bounds the walk.
bool TweenManager::IsRunning(const TweenRecord* r) const {
  for (int depth = 0; r && depth < 64; ++depth) {
    if (r->killed || !r->playing || r->complete) return false;
    if (r->parent.serial_ == 0) return true;
    r = Find(r->parent);
  }
  return false;
}

// ---------------------------------------------------------------- sequences

bool TweenManager::CanEditSequence(const TweenRecord* seq) const {
  if (!seq || seq->killed || !seq->isSequence) return false;
  // MoveTimeline holds references into items while callbacks run, and an insertion then would
  // invalidate them.
  if (seq->started || seq->elapsed > 0.0f) {
    Log::Warning("a sequence cannot change once it has started");
    return false;
  }
  return true;
}

namespace {
void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
  auto pos =
      std::upper_bound(items.begin(), items.end(), item.at, [](float at, const SequenceItem& x) { return at < x.at; });
  items.insert(pos, std::move(item));
}
}  // namespace

void TweenManager::AddToSequence(TweenRecord* seq, const Tween& child, float at) {
  if (!CanEditSequence(seq)) return;
  TweenRecord* c = Find(child);
  if (!c || c == seq) return;
  if (c->started || c->parent.serial_ != 0) {
    Log::Warning("only a fresh tween can join a sequence (this one has started or is in another)");
    return;
  }
  for (const TweenRecord* p = seq; p; p = Find(p->parent))
    if (p == c) return;  // would contain itself
  // An endless child would give the sequence an infinite duration.
  if (c->loops < 0) {
    Log::Warning("a tween looping forever plays once inside a sequence");
    c->loops = 1;
  }
  c->parent = Tween(seq->slot, seq->serial);
  SequenceItem item;
  item.at = std::max(at, 0.0f);
  item.tween = child;
  // Fixed at this point, so the child's delay, duration and loops must be set before it is added.
  // Delay 0.5 with two 1 s passes gives 2.5; placed at 3, it stretches the sequence to at least
  // 5.5.
  item.span = c->delay + c->FullDuration();
  seq->duration = std::max(seq->duration, item.at + item.span);
  seq->lastAddAt = item.at;
  InsertSorted(seq->items, std::move(item));
}

void TweenManager::AddCallback(TweenRecord* seq, std::function<void()> fn, float at) {
  if (!CanEditSequence(seq)) return;
  SequenceItem item;
  item.at = std::max(at, 0.0f);
  item.callback = std::move(fn);
  // lastAddAt is left alone here, so it still marks the last added tween, not the callback.
  seq->duration = std::max(seq->duration, item.at);
  InsertSorted(seq->items, std::move(item));
}

void TweenManager::ShiftSequence(TweenRecord* seq, float seconds) {
  // Written as a negated comparison so that NaN is refused as well. Equal shifts keep the items
  // sorted.
  if (!CanEditSequence(seq) || !(seconds > 0.0f)) return;
  for (auto& it : seq->items) it.at += seconds;
  seq->duration += seconds;
  seq->lastAddAt += seconds;
}

// ---------------------------------------------------------------- tags

void TweenManager::SetTag(TweenRecord* r, const TweenTag& tag) {
  if (!r || r->killed) return;
  // The old tag must be uncounted before it is replaced, because TrackTag reads the tag from the
  // record.
  TrackTag(r, -1);
  r->tag = tag;
  TrackTag(r, +1);
}

void TweenManager::TrackTag(const TweenRecord* r, int delta) {
  if (r->tag.kind() != TweenTag::Kind::Object) return;
  auto bump = [&](int id) {
    int& n = objectTags_[id];
    n += delta;
    if (n <= 0) objectTags_.erase(id);
  };
  bump(r->tag.objectId());
  // When object and owner share an id it is counted once; both adding and removing follow this
  // rule, so the counts return to zero.
  if (r->tag.ownerId() != r->tag.objectId()) bump(r->tag.ownerId());
}

void TweenManager::OnObjectDestroyed(Object* obj) {
  // The counts let the destruction of an untagged object skip the scan over all records.
  if (!obj || objectTags_.find(obj->GetInstanceID()) == objectTags_.end()) return;
  Kill(TweenTag(obj), false);
}

bool TweenManager::IsTweening(const TweenTag& tag) const {
  for (auto& r : records_)
    if (!r->killed && r->tag.Matches(tag) && IsRunning(r.get())) return true;
  return false;
}

int TweenManager::Kill(const TweenTag& tag, bool complete) {
  int count = 0;
  // Fixing the count first spares tweens that callbacks create during the loop. A busy tween asked
  // to complete is counted although its end comes later.
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord* r = records_[i].get();
    if (r->killed || !r->tag.Matches(tag)) continue;
    Kill(r, complete);
    ++count;
  }
  return count;
}

int TweenManager::Complete(const TweenTag& tag) {
  int count = 0;
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord* r = records_[i].get();
    if (r->killed || r->complete || r->parent.serial_ != 0 || !r->tag.Matches(tag)) continue;
    Complete(r);
    ++count;
  }
  return count;
}

void TweenManager::KillAll() {
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord* r = records_[i].get();
    // Killing a sequence also kills its children, so later entries may already be dead.
    if (!r->killed) Kill(r, false);
  }
}

int TweenManager::TotalPlaying() const {
  int count = 0;
  for (auto& r : records_)
    if (!r->killed && r->parent.serial_ == 0 && r->playing && !r->complete) ++count;
  return count;
}

// killedPending_ counts the dead records still held in records_, so the difference is the live
// ones.
size_t TweenManager::ActiveCount() const { return records_.size() - killedPending_; }

void TweenManager::Compact() {
  std::erase_if(records_, [](const std::unique_ptr<TweenRecord>& r) { return r->killed; });
  killedPending_ = 0;
}

}  // namespace engine
