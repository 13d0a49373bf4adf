/*
 * Owns the game objects and drives them frame by frame. Tick sets the clocks, then runs starts,
 * fixed steps, updates, routines, late updates, scheduled destroys and drawing in a fixed order,
 * with added work run between them by RunStep. A component passes from Enable through the
 * pending-start queue and RunStarts into the hook lists, and Disable takes it out. Queue and lists
 * store each entry's position in the component itself and leave a null hole on removal, so a
 * running pass is not shifted.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
// The hook bit of each hook list, by HookListIndex.
constexpr uint32_t kListHooks[kHookListCount] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate, kHookOnGUI};
constexpr double kStepTolerance = 1e-7;  // absorbs float drift in frame times such as 1/60
}  // namespace

Engine::Engine() {
  if (instance_) Log::Error("a second Engine was created; the first one is replaced");
  instance_ = this;
  ENGINE_REGISTER_COMPONENT(Transform);
  Time::Reset();
  roots_.resize(kFirstLiveScene + 1);
}

Engine::~Engine() {
  routines_.Clear();
  // Free everything without hooks: the process or the test is ending.
  destroying_ = true;
  // Listeners are told while every object still exists; freeing begins after this loop.
  for (auto& go : objects_) {
    for (auto& l : destroyListeners_) l(go.get());
  }
  // Roots first so that children are freed through their parents' ownership walk.
  while (!objects_.empty()) FreeGameObject(objects_.back()->transform()->root()->gameObject());
  while (!modules_.empty()) modules_.pop_back();
  for (auto& s : steps_) s.clear();
  // A newer engine may have taken over instance_, and must then stay current.
  if (instance_ == this) instance_ = nullptr;
}

void Engine::AddStep(FrameStep step, std::function<void()> work) {
  steps_[static_cast<size_t>(step)].push_back(std::move(work));
}

void Engine::AddDestroyListener(std::function<void(Object*)> listener) {
  destroyListeners_.push_back(std::move(listener));
}

void Engine::AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void Engine::RunStep(FrameStep s) {
  for (auto& work : steps_[static_cast<size_t>(s)]) work();
}

// Holes are removed components awaiting compaction: 10 entries with 3 holes count as 7.
size_t Engine::updateCount() const { return lists_[kUpdateList].items.size() - lists_[kUpdateList].holes; }

// ---------------------------------------------------------------- the frame

void Engine::Tick(float dt) {
  FrameStats::EndFrame();  // the previous frame's figures become readable
  ScopedStat frame(StatSection::Frame);
  // Written as a negation so that NaN, which fails the comparison, becomes 0 along with negative
  // times.
  if (!(dt >= 0.0f)) dt = 0.0f;
  Time::frameCount++;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  // Only game time is capped and scaled. With a maximum of 0.1 and a scale of 0.5, a 0.4 s frame
  // gives a deltaTime of 0.05, while the unscaled clocks advance by 0.4.
  float capped = std::min(dt, Time::maximumDeltaTime);
  Time::deltaTime = capped * Time::timeScale;

  RunStep(FrameStep::AudioMix);
  RunStep(FrameStep::UiEvents);
  RunStarts();
  FixedSteps();

  // Advanced after FixedSteps, which adds deltaTime to the old time itself to find its target.
  Time::time += Time::deltaTime;
  {
    ScopedStat agents(StatSection::Agents);
    // A second pass, so that components enabled by the first one or by a fixed step get Start and
    // their first Update in this frame.
    RunStarts();
    RunList(kUpdateList);
    routines_.Step();
    RunStep(FrameStep::Tweens);
  }
  {
    ScopedStat nav(StatSection::Navigation);
    RunStep(FrameStep::Navigation);
  }
  {
    ScopedStat agents(StatSection::Agents);
    RunList(kLateUpdateList);
  }
  routines_.StepEndOfFrame();
  ProcessDestroys();
  // Moved out before running, so a callback that calls AtEndOfFrame queues for the next frame
  // instead of growing the list being walked.
  auto pending = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& fn : pending) fn();
  {
    ScopedStat render(StatSection::Render);
    RunStep(FrameStep::Visibility);
    if (drawFrames)
      for (FrameStep s : {FrameStep::DrawScene, FrameStep::DrawUi, FrameStep::DrawDevTools}) RunStep(s);
    RunStep(FrameStep::Capture);
  }
}

void Engine::FixedSteps() {
  // Worked out before the loop, because each step overwrites both time and deltaTime.
  const double target = Time::time + Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  // The remainder carries over, since fixedTime stops at the last whole step. From 0 with steps of
  // 0.02, a 0.05 s frame runs steps at 0.02 and 0.04; the next one, up to 0.10, runs 0.06, 0.08
  // and 0.10. A step length of 0 would never end the loop, hence the last test.
  while (Time::fixedTime + Time::fixedDeltaTime <= target + kStepTolerance && Time::fixedDeltaTime > 0) {
    Time::inFixedTimeStep = true;
    Time::fixedTime += Time::fixedDeltaTime;
    double savedTime = Time::time;
    // Hooks and physics read the step's own clock from Time during the step; the frame's values
    // are put back afterwards.
    Time::time = Time::fixedTime;
    Time::deltaTime = Time::fixedDeltaTime;
    {
      ScopedStat agents(StatSection::Agents);
      RunList(kFixedUpdateList);
    }
    {
      ScopedStat physics(StatSection::Physics);
      RunStep(FrameStep::PhysicsStep);
    }
    Time::time = savedTime;
    Time::inFixedTimeStep = false;
  }
  Time::deltaTime = frameDelta;
}

// Components enabled during this pass wait for the next one.
void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  const size_t batch = pendingStart_.size();
  for (size_t i = 0; i < batch; ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;  // destroyed while waiting
    pendingStart_[i] = nullptr;
    c->startSlot_ = -1;
    // A component switched off while waiting loses its place here; the next Enable queues it
    // again.
    if (c->started_ || !c->enabledNotified_) continue;
    // Set before Start, so a component that switches itself off and on inside it goes straight
    // into the hook lists. The Add below then finds its slot taken and does nothing.
    c->started_ = true;
    if (c->type_ && c->type_->Has(kHookStart)) c->Start();
    if (!c->enabledNotified_) continue;  // Start switched it off again
    for (int i = 0; i < kHookListCount; ++i)
      if (c->type_ && c->type_->Has(kListHooks[i])) lists_[i].Add(c, c->hookSlots_[i]);
  }
  // Entries added during the pass move to the front and need new positions: after a batch of 3,
  // those at 3 and 4 become 0 and 1.
  pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(batch));
  for (size_t i = 0; i < pendingStart_.size(); ++i)
    if (pendingStart_[i]) pendingStart_[i]->startSlot_ = static_cast<int>(i);
}

void Engine::ForgetPendingStart(Component* c) {
  if (c->startSlot_ < 0) return;
  // Left as a hole, because erasing would shift the entries behind it and make their startSlot_
  // wrong.
  pendingStart_[c->startSlot_] = nullptr;
  c->startSlot_ = -1;
}

void Engine::RunList(HookListIndex index) {
  HookList& list = lists_[index];
  ++iterating_;
  const size_t n = list.items.size();  // components added now wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c) continue;
    switch (index) {
      case kUpdateList: c->Update(); break;
      case kLateUpdateList: c->LateUpdate(); break;
      case kFixedUpdateList: c->FixedUpdate(); break;
      default: c->OnGUI(); break;
    }
  }
  --iterating_;
  // Compacting shifts entries, so it waits until no pass is walking a list. The division is in
  // whole numbers: 10 entries allow 2 holes, and the third triggers compaction.
  if (iterating_ == 0)
    for (int i = 0; i < kHookListCount; ++i)
      if (lists_[i].holes > lists_[i].items.size() / 4) lists_[i].Compact(i);
}

void Engine::HookList::Add(Component* c, int& slot) {
  if (slot >= 0) return;
  slot = static_cast<int>(items.size());
  items.push_back(c);
}

void Engine::HookList::Remove(int& slot) {
  if (slot < 0) return;
  items[slot] = nullptr;
  ++holes;
  slot = -1;
}

// Closes the holes but keeps the calling order: A, hole, B, hole, C becomes A, B, C, with B's slot
// going from 2 to 1 and C's from 4 to 2.
void Engine::HookList::Compact(int hookIndex) {
  size_t w = 0;
  for (size_t r = 0; r < items.size(); ++r) {
    if (!items[r]) continue;
    items[w] = items[r];
    items[w]->hookSlots_[hookIndex] = static_cast<int>(w);
    ++w;
  }
  items.resize(w);
  holes = 0;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewGameObject(const std::string& name, int sceneHandle) {
  auto* go = new GameObject();
  go->set_name(name);
  // Must be set before AddRoot, which files the transform under this handle.
  go->sceneHandle_ = sceneHandle;
  auto* t = new Transform();
  go->AddComponent(TypeRegistry::Of<Transform>(), t);
  Adopt(go);
  AddRoot(go->transform());
  return go;
}

void Engine::Adopt(GameObject* go) {
  go->engineIndex_ = objects_.size();
  objects_.emplace_back(go);
}

void Engine::OnComponentAdded(Component* c) {
  if (c->gameObject_->activeInHierarchy_) Enable(c);
}

void Engine::Enable(Component* c) {
  GameObject* go = c->gameObject_;
  if (!go->activeInHierarchy_ || c->isDestroying()) return;
  // Awake runs once, when the object is first active, even if the component itself is switched
  // off. The flag is set first because Awake may re-enter Enable by changing the enabled state.
  if (!c->awoken_) {
    c->awoken_ = true;
    if (c->type_ && c->type_->Has(kHookAwake)) c->Awake();
    if (!go->activeInHierarchy_ || c->isDestroying()) return;
  }
  if (!c->isEnabledSelf() || c->enabledNotified_) return;
  // Set before the hook, so that a component switching itself off in OnEnable still gets its
  // OnDisable; the test after the hook then keeps it out of the lists.
  c->enabledNotified_ = true;
  if (c->type_ && c->type_->Has(kHookOnEnable)) c->OnEnable();
  if (!c->enabledNotified_) return;
  if (c->started_) {
    for (int i = 0; i < kHookListCount; ++i)
      if (c->type_ && c->type_->Has(kListHooks[i])) lists_[i].Add(c, c->hookSlots_[i]);
  } else if (c->startSlot_ < 0) {
    c->startSlot_ = static_cast<int>(pendingStart_.size());
    pendingStart_.push_back(c);
  }
}

void Engine::Disable(Component* c) {
  if (!c->enabledNotified_) return;
  // The pending-start entry is left alone: if the component is on again before RunStarts, it keeps
  // its place there.
  c->enabledNotified_ = false;
  for (int i = 0; i < kHookListCount; ++i) lists_[i].Remove(c->hookSlots_[i]);
  if (c->type_ && c->type_->Has(kHookOnDisable)) c->OnDisable();
}

void Engine::RefreshComponent(Component* c) {
  // Nothing is delivered on an inactive object; RefreshActivation looks at the enabled flag when
  // the object becomes active.
  if (!c->gameObject_ || !c->gameObject_->activeInHierarchy_) return;
  if (c->isEnabledSelf())
    Enable(c);
  else
    Disable(c);
}

void Engine::RefreshActivation(GameObject* go) {
  Transform* p = go->transform_->parent();
  bool parentActive = p ? p->gameObject()->activeInHierarchy_ : go->sceneHandle_ != kTemplateScene;
  bool now = go->activeSelf_ && parentActive && !go->isDestroying();
  // The children depend on this state, so an unchanged result ends the walk here.
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  // Copy: a hook may add components or children while we walk.
  std::vector<Component*> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (go->activeInHierarchy_ != now) return;  // a hook flipped it back; that call did the rest
    if (now) {
      Enable(c);
    } else {
      Disable(c);
      // Deactivating the object ends its routines, whereas switching off only the behaviour lets
      // them go on.
      if (auto* b = dynamic_cast<Behaviour*>(c)) routines_.StopAll(b);
    }
  }
  std::vector<Transform*> kids = go->transform_->children();
  for (Transform* k : kids) RefreshActivation(k->gameObject());
}

void Engine::ActivateNew(GameObject* root) { RefreshActivation(root); }

// ---------------------------------------------------------------- roots and scenes

void Engine::AddRoot(Transform* t) {
  int h = t->gameObject()->sceneHandle_;
  if (h <= kTemplateScene) return;
  if (static_cast<size_t>(h) >= roots_.size()) roots_.resize(h + 1);
  roots_[h].push_back(t);
}

void Engine::RemoveRoot(Transform* t) {
  int h = t->gameObject()->sceneHandle_;
  if (h <= kTemplateScene || static_cast<size_t>(h) >= roots_.size()) return;
  auto& r = roots_[h];
  r.erase(std::remove(r.begin(), r.end(), t), r.end());
}

void Engine::SetRootIndex(Transform* t, int index) {
  int h = t->gameObject()->sceneHandle_;
  if (h <= kTemplateScene) return;
  auto& r = roots_[h];
  auto it = std::find(r.begin(), r.end(), t);
  if (it == r.end()) return;
  r.erase(it);
  // Clamped to the size without t: moving A to 5 in A, B, C gives index 2 and the order B, C, A.
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, t);
}

std::vector<Transform*> Engine::Roots(int sceneHandle) const {
  if (sceneHandle < 0 || static_cast<size_t>(sceneHandle) >= roots_.size()) return {};
  return roots_[sceneHandle];
}

void Engine::MoveToScene(GameObject* go, int sceneHandle) {
  bool isRoot = go->transform_->parent() == nullptr;
  // Has to come before the handle changes, because RemoveRoot finds the list by the current
  // handle.
  if (isRoot) RemoveRoot(go->transform_);
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->sceneHandle_ = sceneHandle;
    for (Transform* k : g->transform_->children()) stack.push_back(k->gameObject());
  }
  if (isRoot) AddRoot(go->transform_);
}

int Engine::ResetScene() {
  // Roots returns a copy, so destroying these objects does not disturb the loop. Roots under other
  // scene handles stay.
  auto roots = Roots(activeScene_);
  for (Transform* t : roots) DestroyNow(t->gameObject());
  ++activeScene_;
  if (static_cast<size_t>(activeScene_) >= roots_.size()) roots_.resize(activeScene_ + 1);
  return activeScene_;
}

void Engine::RestartGameClock() {
  const double elapsed = Time::time;
  // Keeps the time left unchanged: a destroy due at 12 when the clock reads 10 becomes due at 2 on
  // a clock of 0.
  for (auto& d : destroys_) d.due -= elapsed;
  routines_.ShiftGameTime(-elapsed);
  Time::time = 0.0;
  Time::fixedTime = 0.0;
}

// ---------------------------------------------------------------- destruction

void Engine::ScheduleDestroy(Object* obj, float delay) {
  if (!obj || obj->destroying_) return;
  // An immediate request marks the object now, so Enable refuses it and repeated requests are
  // ignored; a delayed one leaves it working until due.
  if (delay <= 0) obj->destroying_ = true;
  // Held by slot and generation rather than by pointer, as the object may be gone before the
  // request is due.
  destroys_.push_back({obj->registrySlot(), obj->registryGeneration(), Time::time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroys_) (d.due <= Time::time + kStepTolerance ? due : later).push_back(d);
  // Stored before anything is destroyed, so requests made by the hooks below join this list and
  // wait for the next call.
  destroys_ = std::move(later);
  for (auto& d : due)
    if (Object* o = ObjectRegistry::Resolve(d.slot, d.generation)) DestroyNow(o);
}

void Engine::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    go->destroying_ = true;
    DestroyHierarchy(go);
    FreeGameObject(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Warning("cannot destroy the Transform of {}; destroy the game object", c->name());
    return;
  }
  // Marked before Disable, so that OnDisable cannot get the component enabled again.
  c->destroying_ = true;
  Disable(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) routines_.StopAll(b);
  if (c->awoken_ && c->type_ && c->type_->Has(kHookOnDestroy)) c->OnDestroy();
  for (auto& l : destroyListeners_) l(c);
  ForgetPendingStart(c);
  GameObject* go = c->gameObject_;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      comps.erase(it);
      break;
    }
  }
}

// OnDisable across the subtree first, then OnDestroy, so that nothing destroyed sees a
// half-destroyed neighbour while it is still being disabled.
void Engine::DestroyHierarchy(GameObject* go) {
  // Grows while it is walked by index, which lists each parent before its children.
  std::vector<GameObject*> order{go};
  for (size_t i = 0; i < order.size(); ++i) {
    order[i]->destroying_ = true;
    for (Transform* k : order[i]->transform_->children()) order.push_back(k->gameObject());
  }
  for (GameObject* g : order) {
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) {
      c->destroying_ = true;
      Disable(c.get());
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAll(b);
    }
  }
  // Components that never had Awake get no OnDestroy.
  for (GameObject* g : order)
    for (auto& c : g->components_)
      if (c->awoken_ && c->type_ && c->type_->Has(kHookOnDestroy)) c->OnDestroy();
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      for (auto& l : destroyListeners_) l(c.get());
      ForgetPendingStart(c.get());
    }
    for (auto& l : destroyListeners_) l(g);
  }
}

void Engine::FreeGameObject(GameObject* go) {
  // Children first; each frees its own slot in objects_.
  while (!go->transform_->children().empty()) FreeGameObject(go->transform_->children().back()->gameObject());
  // The loop above, running for the parent, relies on this to shrink its list of children.
  go->transform_->Detach();
  size_t i = go->engineIndex_;
  if (i >= objects_.size() || objects_[i].get() != go) return;
  // Held here so that the destructor runs only once objects_ is consistent again.
  std::unique_ptr<GameObject> owned = std::move(objects_[i]);
  if (i != objects_.size() - 1) {
    // The last object fills the gap, which avoids shifting the rest: freeing index 1 of 5 moves
    // the object at 4 to 1.
    objects_[i] = std::move(objects_.back());
    objects_[i]->engineIndex_ = i;
  }
  objects_.pop_back();
  // `owned` frees the object and its components here.
}

}  // namespace engine
