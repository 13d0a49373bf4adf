#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame times such as 0.02f do not add up exactly; a wait of 0.1 s must end on the fifth frame.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle awaiting) {
  // The child belongs to the awaiting routine from now on; the scheduler resumes the leaf.
  Handle child = release();
  awaiting.promise().child = child;
  awaiting.promise().wait = {RoutineWait::Kind::Child, 0, {}};
  child.promise().parent = awaiting;
  child.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}};
  child.resume();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::GameTime, Time::time + seconds, {}};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::RealTime, Time::unscaledTime + seconds, {}};
}
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}}; }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, {}};
}
void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().wait = {RoutineWait::Kind::Until, 0, predicate}; }

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) DestroyChain(e.root);
  entries_.clear();
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  while (root.promise().child) root = root.promise().child;
  return root;
}

void RoutineScheduler::DestroyChain(Routine::Handle root) {
  if (!root) return;
  Routine::Handle child = root.promise().child;
  root.destroy();
  DestroyChain(child);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  Entry e{nextId_++, owner->registrySlot(), owner->registryGeneration(), h, Time::frameCount};
  uint64_t outerId = runningId_;
  bool outerKilled = runningKilled_;
  const uint32_t outerSlot = startingSlot_, outerGeneration = startingGeneration_;
  runningId_ = e.id;
  runningKilled_ = false;
  startingSlot_ = e.ownerSlot;
  startingGeneration_ = e.ownerGeneration;
  h.resume();
  Run(h, false, e.startedFrame);  // unwinds children that finished in their first step
  bool killed = runningKilled_;
  runningId_ = outerId;
  runningKilled_ = outerKilled;
  startingSlot_ = outerSlot;
  startingGeneration_ = outerGeneration;
  if (killed || h.done()) {
    DestroyChain(h);
    return {e.id};
  }
  entries_.push_back(e);
  return {e.id};
}

void RoutineScheduler::ShiftGameTime(double seconds) {
  for (auto& e : entries_)
    for (Routine::Handle h = e.root; h; h = h.promise().child)
      if (h.promise().wait.kind == RoutineWait::Kind::GameTime) h.promise().wait.until += seconds;
}

void RoutineScheduler::Kill(Entry& e) {
  if (!e.root) return;
  if (e.id == runningId_) {
    e.killed = true;  // cannot destroy a coroutine from inside itself
    return;
  }
  DestroyChain(e.root);
  e.root = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.id == runningId_) runningKilled_ = true;
  for (auto& e : entries_)
    if (e.id == handle.id) Kill(e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e.ownerSlot == owner->registrySlot() && e.ownerGeneration == owner->registryGeneration()) Kill(e);
  // A routine being started right now by this owner is not in the list yet; one started by
  // another behaviour, which stops this one's routines in its first step, runs on.
  const bool startingIsOwners =
      startingSlot_ == owner->registrySlot() && startingGeneration_ == owner->registryGeneration();
  if (runningId_ && startingIsOwners &&
      std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == runningId_; }))
    runningKilled_ = true;
}

bool RoutineScheduler::Ready(Routine::Handle leaf, bool endOfFrame, uint64_t startedFrame) {
  const RoutineWait& w = leaf.promise().wait;
  if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: return Time::frameCount > startedFrame;
    case RoutineWait::Kind::GameTime: return Time::time + kTimeTolerance >= w.until;
    case RoutineWait::Kind::RealTime: return Time::unscaledTime + kTimeTolerance >= w.until;
    case RoutineWait::Kind::Until: return w.predicate && w.predicate();
    case RoutineWait::Kind::EndOfFrame:
    case RoutineWait::Kind::Child: return false;
  }
  return false;
}

// Resumes the deepest awaited routine once if it is ready; a finished child hands control back
// to its parent in the same step.
void RoutineScheduler::Run(Routine::Handle root, bool endOfFrame, uint64_t startedFrame) {
  bool resumed = false;
  for (;;) {
    if (runningKilled_) return;
    Routine::Handle leaf = Leaf(root);
    if (leaf.done()) {
      Routine::Handle parent = leaf.promise().parent;
      if (!parent) return;  // the root itself finished
      parent.promise().child = {};
      leaf.destroy();
      parent.resume();
      continue;
    }
    if (resumed || !Ready(leaf, endOfFrame, startedFrame)) return;
    resumed = true;
    leaf.resume();
  }
}

void RoutineScheduler::StepAll(bool endOfFrame) {
  // Routines started during this step wait for the next one: only the first n are run.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!entries_[i].root) continue;
    if (!ObjectRegistry::Resolve(entries_[i].ownerSlot, entries_[i].ownerGeneration)) {
      Kill(entries_[i]);
      continue;
    }
    Routine::Handle root = entries_[i].root;
    runningId_ = entries_[i].id;
    runningKilled_ = false;
    Run(root, endOfFrame, entries_[i].startedFrame);
    bool killed = runningKilled_ || entries_[i].killed;
    runningId_ = 0;
    runningKilled_ = false;
    if (killed || root.done()) {
      DestroyChain(root);
      entries_[i].root = {};
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.root; });
}

void RoutineScheduler::Step() { StepAll(false); }
void RoutineScheduler::StepEndOfFrame() { StepAll(true); }

}  // namespace engine
