/*
 * Moves work between threads in both directions. Other threads append to the lists of a shared
 * Queues object, and Update takes out what is due under a lock, then runs it with no lock held.
 * Background work goes through a fixed pool whose running count holds callers back. Awake or
 * OnEnable publishes the queues and OnDisable withdraws them, so queueing needs a live dispatcher.
 * A screenshot is only requested by GenerateScreenShot; CaptureNow takes it in a later step of the
 * frame.
 */
#include "game/services/Loom.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "game/services/zol/ZolShare.h"

using namespace engine;

namespace ZOL {

namespace {

/// The background threads behind RunAsync: exactly as many as may run at once, started on first
/// use and joined when the process ends.
class AsyncPool {
 public:
  static AsyncPool& Get() {
    static AsyncPool pool;
    return pool;
  }
  /// Waits for a free thread, then hands `action` over.
  void Run(Loom::Action action, std::atomic<int>& running) {
    std::unique_lock lock(mutex_);
    StartThreads();
    // The count includes actions handed over but not yet picked up, so each accepted action has a
    // thread coming for it. With 8 counted, a ninth caller sleeps here until Freed wakes it.
    freed_.wait(lock, [&] { return running.load() < Loom::maxThreads; });
    running.fetch_add(1);
    work_.push_back(std::move(action));
    ready_.notify_one();
  }
  // The count drops outside the lock. Taking the lock before notifying keeps a waiter from missing
  // the wake-up between its check and its sleep.
  void Freed() {
    std::lock_guard lock(mutex_);
    freed_.notify_all();
  }
  ~AsyncPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  // Called with mutex_ held, so two callers cannot both start the threads.
  void StartThreads() {
    if (!threads_.empty()) return;
    for (int i = 0; i < Loom::maxThreads; ++i) threads_.emplace_back([this] { Work(); });
  }
  void Work() {
    for (;;) {
      Loom::Action action;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return stopping_ || !work_.empty(); });
        // An empty list here means stopping; actions still queued are run before the thread ends.
        if (work_.empty()) return;
        action = std::move(work_.front());
        work_.pop_front();
      }
      // Runs unlocked: RunAction ends in Freed, which takes mutex_ itself.
      Loom::RunAction(action);
    }
  }
  std::mutex mutex_;
  // ready_ wakes pool threads for work, freed_ wakes callers waiting in Run.
  std::condition_variable ready_, freed_;
  std::deque<Loom::Action> work_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

/// Marks an engine whose render phase already has the screenshot step.
struct LoomCaptureStep {};

}  // namespace

Loom* Loom::Current() {
  Initialize();
  return current.get();
}

// Without an engine nothing is created, and Current then returns null.
void Loom::Initialize() {
  if (current.get() || !Engine::Get()) return;
  GetSingleton();  // its Awake makes it current
}

bool Loom::initialized() { return current.get() != nullptr; }

// The returned shared_ptr keeps the queues alive for a thread still pushing while the dispatcher
// is destroyed.
std::shared_ptr<Loom::Queues> Loom::CurrentQueues() {
  std::lock_guard lock(currentLock_);
  return currentQueues_;
}

void Loom::QueueOnMainThread(Action action, float time) {
  std::shared_ptr<Queues> queues = CurrentQueues();
  if (!queues) {
    Log::WarningOnce("loom:none", "Loom: an action was queued before the dispatcher exists; it is dropped");
    return;
  }
  if (time != 0.0f) {
    // Other threads cannot read the frame clock safely; they use the time of the last update.
    const double now = std::this_thread::get_id() == mainThread_ ? Time::time : gameTimeNow_.load();
    std::lock_guard lock(queues->delayedLock);
    // Queued at game time 10 with a delay of 2, the action runs in the first update whose time is
    // at least 12.
    queues->_delayed.push_back({now + time, std::move(action)});
    return;
  }
  std::lock_guard lock(queues->actionsLock);
  queues->_actions.push_back(std::move(action));
}

void Loom::RunAsync(Action action) { AsyncPool::Get().Run(std::move(action), numThreads_); }

// Expects Run to have raised the count already. The count drops before Freed, because woken
// waiters check it again.
void Loom::RunAction(const Action& action) {
  try {
    if (action) action();
  } catch (const std::exception& e) {
    Log::Error("Loom: a background action failed: {}", e.what());
  } catch (...) {
    Log::Error("Loom: a background action failed with an unknown exception");
  }
  numThreads_.fetch_sub(1);
  AsyncPool::Get().Freed();
}

void Loom::Awake() { MakeCurrent(); }

void Loom::OnEnable() {
  if (!current.get()) MakeCurrent();
}

// Must run on the main thread, since the calling thread's id is recorded as the main one.
void Loom::MakeCurrent() {
  current = this;
  mainThread_ = std::this_thread::get_id();
  gameTimeNow_.store(Time::time);
  std::lock_guard lock(currentLock_);
  currentQueues_ = queues_;
}

void Loom::OnDisable() {
  // A second instance being disabled must not withdraw the live one's queues.
  if (current.get() != this) return;
  current = nullptr;
  std::lock_guard lock(currentLock_);
  currentQueues_.reset();
}

void Loom::OnDestroy() {
  OnDisable();
  BehaviourSingleton<Loom>::OnDestroy();
}

void Loom::RunGuarded(const Action& action) {
  // One failing action must not keep the rest of this frame's batch, already handed over, from running.
  try {
    if (action) action();
  } catch (const std::exception& e) {
    Log::Error("Loom: a queued action failed: {}", e.what());
  } catch (...) {
    Log::Error("Loom: a queued action failed with an unknown exception");
  }
}

void Loom::Update() {
  gameTimeNow_.store(Time::time);
  if (Input::GetKeyDown(KeyCode::F12)) GenerateScreenShot();
  {
    std::lock_guard lock(queues_->actionsLock);
    // Swapping keeps the lock short and lets a running action queue more without deadlock; what it
    // adds waits for the next update.
    _currentActions.swap(queues_->_actions);
  }
  for (const Action& a : _currentActions) RunGuarded(a);
  _currentActions.clear();

  {
    std::lock_guard lock(queues_->delayedLock);
    auto& delayed = queues_->_delayed;
    std::vector<DelayedQueueItem> waiting;
    // Due items keep the order they were queued in, not the order of their times.
    for (auto& item : delayed) (item.time <= Time::time ? _currentDelayed : waiting).push_back(std::move(item));
    delayed.swap(waiting);
  }
  for (const DelayedQueueItem& item : _currentDelayed) RunGuarded(item.action);
  _currentDelayed.clear();
}

std::string Loom::GenerateImageName() { return GenerateImageName(std::chrono::system_clock::now()); }

std::string Loom::GenerateImageName(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  // to_time_t may round; take the fraction from the whole seconds it gave.
  auto fraction = when - std::chrono::system_clock::from_time_t(seconds);
  if (fraction.count() < 0) fraction = {};
  // Microseconds divided by 100: 5 ms is 5000, giving 50, which is padded to "0050".
  const long tenThousandths =
      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(fraction).count() / 100);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local);
  return fmt::format("{}{:04}", buffer, tenThousandths);
}

void Loom::GenerateScreenShot() {
  Engine* engine = Engine::Get();
  if (!engine || !engine->GetModule<Renderer>()) {
    Log::Warning("Loom: no rendered frame to capture (headless run)");
    return;
  }
  // The marker module makes sure the step is added once per engine, however many screenshots
  // follow.
  if (!engine->GetModule<LoomCaptureStep>()) {
    engine->AddModule(std::make_unique<LoomCaptureStep>());
    // After rendering and everything drawn over it: the capture is what the player saw.
    engine->AddStep(FrameStep::Capture, [] {
      // Looks up the current Loom each frame, as the step can outlive the one that added it.
      if (Loom* loom = current.get()) loom->CaptureNow();
    });
  }
  captureRequested_ = true;
}

void Loom::CaptureNow() {
  if (!captureRequested_) return;
  // Cleared first, so one request makes one attempt even if writing fails.
  captureRequested_ = false;
  Renderer* renderer = Engine::Get()->GetModule<Renderer>();
  int width = 0, height = 0;
  std::vector<uint8_t> rgba = renderer->Capture(width, height);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen has no transparency
  // The data folder's path already ends in a separator.
  path =
      (std::filesystem::path(Device::persistentDataPath()) / ("screencapture" + GenerateImageName() + ".png")).string();
  Log::Info("===========fileName : {}", path);
  if (!WritePngRgba(path, width, height, rgba)) {
    Log::Error("Loom: cannot write the screenshot {}", path);
    return;
  }
  ZolShare::ShareScreenShot(path);
}

}  // namespace ZOL

using ZOL::Loom;
ENGINE_COMPONENT(Loom);
