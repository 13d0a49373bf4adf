/*
 * Translates the timeline calls into TweenManager operations on the sequence's record, differing
 * mainly in the time they pass. When record() gives null, a call does nothing and still returns
 * the sequence, so chains keep working.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

Sequence& Sequence::Append(Tween tween) {
  if (auto* r = record()) TweenManager::Installed()->AddToSequence(r, tween, r->duration);
  return *this;
}

// Uses the last add's start, not the timeline's end: after a tween appended at 1.5, a joined one
// also starts at 1.5.
Sequence& Sequence::Join(Tween tween) {
  if (auto* r = record()) TweenManager::Installed()->AddToSequence(r, tween, r->lastAddAt);
  return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
  if (auto* r = record()) TweenManager::Installed()->AddToSequence(r, tween, time);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* r = record();
  // Moves only the end and leaves lastAddAt alone, so a Join after the gap still lines up with the
  // tween before it. Zero and negative lengths are ignored.
  if (r && seconds > 0.0f && TweenManager::Installed()->CanEditSequence(r)) r->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* r = record()) TweenManager::Installed()->ShiftSequence(r, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* r = record()) TweenManager::Installed()->AddCallback(r, std::move(fn), r->duration);
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  if (auto* r = record()) TweenManager::Installed()->AddCallback(r, std::move(fn), time);
  return *this;
}

}  // namespace engine
