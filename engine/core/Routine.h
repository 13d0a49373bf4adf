#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, Until, Child };
  Kind kind = Kind::NextFrame;
  double until = 0;                 // game or real time at which to resume
  std::function<bool()> predicate;  // Until: resume when true
};

/// A routine: a C++20 coroutine that waits in game time, real time, a frame or the end of the
/// frame between its steps. Start it with `Behaviour::StartRoutine`; it ends silently with its owner.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // a routine this one awaits
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine (the scheduler takes it).
  Handle release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting another routine runs it to its end before going on.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Identifies a started routine, for `StopRoutine`.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Resumes on the first frame at which `seconds` of game time have passed.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after LateUpdate.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes on the first routine step at which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Runs every started routine. Owned by the engine; behaviours talk to it through StartRoutine.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  /// Runs the routine's first step now and keeps it if it suspends.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  /// Ends every routine of the owner (destroyed or deactivated).
  void StopAll(const Behaviour* owner);
  /// Resumes routines whose frame, game-time or real-time wait is over.
  void Step();
  /// Resumes routines waiting for the end of the frame.
  void StepEndOfFrame();
  size_t count() const { return entries_.size(); }
  void Clear();
  /// Moves every game-time wait by `seconds` (the game clock was restarted).
  void ShiftGameTime(double seconds);

 private:
  struct Entry {
    uint64_t id;
    uint32_t ownerSlot, ownerGeneration;
    Routine::Handle root;
    uint64_t startedFrame;
    bool killed = false;  // stopped while it was running; destroyed once it suspends
  };
  static bool Ready(Routine::Handle leaf, bool endOfFrame, uint64_t startedFrame);
  void Run(Routine::Handle root, bool endOfFrame, uint64_t startedFrame);
  void StepAll(bool endOfFrame);
  void Kill(Entry& e);
  static Routine::Handle Leaf(Routine::Handle root);
  static void DestroyChain(Routine::Handle root);
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  uint64_t runningId_ = 0;
  bool runningKilled_ = false;
  // Owner of the routine whose first step runs inside Start (not listed yet); 0/0 for none.
  uint32_t startingSlot_ = 0, startingGeneration_ = 0;
};

}  // namespace engine
