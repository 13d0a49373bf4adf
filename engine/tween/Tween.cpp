/*
 * Resolves a handle's slot and serial to a record through the installed manager on every call, so
 * no record pointer is kept between calls. When the lookup fails, setters and controls do nothing
 * and queries return false or zero. Plain settings go straight into the record, where the manager
 * reads them later; tags, From, kill, completion and restart go through the manager, which has
 * more state to keep in step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

TweenRecord* Tween::record() const {
  TweenManager* m = TweenManager::Installed();
  return m ? m->Find(slot_, serial_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = record()) {
    r->ease = ease;
    // EasedProgress prefers a custom curve, so one left here would hide the new ease.
    r->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  if (auto* r = record()) r->customEase = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  auto* r = record();
  // delayLeft is what Step counts down; delay keeps the full value for Restart and for placing a
  // sequence child.
  if (r && !r->started && std::isfinite(seconds)) r->delay = r->delayLeft = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = record()) {
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* r = record()) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* r = record()) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* r = record()) r->onKill = std::move(fn);
  return *this;
}

Tween& Tween::SetTarget(const TweenTag& tag) {
  if (auto* r = record()) TweenManager::Installed()->SetTag(r, tag);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (auto* r = record()) r->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* r = record()) r->relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  if (auto* r = record()) TweenManager::Installed()->ApplyFrom(r, relative);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* r = record()) r->autoKill = autoKill;
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto* r = record()) TweenManager::Installed()->Kill(r, complete);
}

void Tween::Complete() {
  if (auto* r = record()) TweenManager::Installed()->Complete(r);
}

void Tween::Pause() {
  if (auto* r = record()) r->playing = false;
}

void Tween::Play() {
  if (auto* r = record()) r->playing = true;
}

void Tween::Restart() {
  if (auto* r = record()) TweenManager::Installed()->Restart(r);
}

bool Tween::IsActive() const { return record() != nullptr; }

bool Tween::IsPlaying() const {
  auto* r = record();
  return r && TweenManager::Installed()->IsRunning(r);
}

bool Tween::IsComplete() const {
  auto* r = record();
  return r && r->complete;
}

float Tween::Elapsed(bool includeLoops) const {
  auto* r = record();
  if (!r) return 0.0f;
  if (includeLoops || r->duration <= 0.0f) return r->elapsed;
  // At the very end fmod would give 0, so the full pass is returned. With duration 2 and 3 loops,
  // elapsed 5 reads 1 and elapsed 6 reads 2.
  if (r->loops >= 0 && r->elapsed >= r->FullDuration()) return r->duration;
  return std::fmod(r->elapsed, r->duration);
}

float Tween::Duration(bool includeLoops) const {
  auto* r = record();
  if (!r) return 0.0f;
  return includeLoops ? r->FullDuration() : r->duration;
}

}  // namespace engine
