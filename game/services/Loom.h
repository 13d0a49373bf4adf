#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "game/utils/BehaviourSingleton.h"

namespace ZOL {

/// The one place where other threads hand work to the main thread: SDK callbacks are queued here
/// and run during Loom's next per-frame update, in the order they were queued. Also a small
/// bounded pool for background work, and the screen capture that feeds the share module.
class Loom : public BehaviourSingleton<Loom> {
 public:
  using Action = std::function<void()>;

  /// At most this many background actions run at once.
  static constexpr int maxThreads = 8;

  /// The live dispatcher, created on first use. Call it first from the main thread.
  static Loom* Current();
  /// Creates the persistent "Loom" object when none exists yet.
  static void Initialize();
  /// The component exists.
  static bool initialized();

  /// Runs `action` on the main thread in the next update, or `time` seconds of game time from
  /// now. Callable from any thread; dropped when no dispatcher exists.
  static void QueueOnMainThread(Action action, float time = 0.0f);
  /// Runs `action` on a pool thread; blocks the caller while `maxThreads` actions are running.
  static void RunAsync(Action action);
  /// Runs `action`, logging an exception with its full text; the running count drops either way.
  static void RunAction(const Action& action);
  /// Background actions running now.
  static int numThreads() { return numThreads_.load(); }

  /// Captures the next rendered frame to "screencapture<time>.png" in the persistent data folder
  /// and hands it to the share module.
  void GenerateScreenShot();
  /// The file of the last screenshot.
  const std::string& GetPath() const { return path; }
  /// Local date and time as "{0:yyyyMMddHHmmssffff}": year down to ten-thousandths of a second,
  /// digits only.
  static std::string GenerateImageName();
  static std::string GenerateImageName(std::chrono::system_clock::time_point when);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct DelayedQueueItem {
    double time;  // game time at which to run
    Action action;
  };
  /// What other threads reach: the two waiting lists, each behind its own lock.
  struct Queues {
    std::mutex actionsLock;
    std::vector<Action> _actions;
    std::mutex delayedLock;
    std::vector<DelayedQueueItem> _delayed;
  };
  static std::shared_ptr<Queues> CurrentQueues();
  static void RunGuarded(const Action& action);
  void MakeCurrent();
  void CaptureNow();

  std::shared_ptr<Queues> queues_ = std::make_shared<Queues>();
  std::vector<Action> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
  std::string path;
  bool captureRequested_ = false;

  static inline engine::Ref<Loom> current;
  static inline std::mutex currentLock_;
  static inline std::shared_ptr<Queues> currentQueues_;  // guarded by currentLock_
  static inline std::atomic<double> gameTimeNow_{0.0};   // the main thread's game time, for other threads
  static inline std::thread::id mainThread_;
  static inline std::atomic<int> numThreads_{0};
};

}  // namespace ZOL
