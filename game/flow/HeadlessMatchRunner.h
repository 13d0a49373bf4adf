#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/flow/MatchTally.h"

class GameManager;

/// What a run of matches is asked to do.
struct HeadlessMatchOptions {
  int matches = 0;                  // matches to play before the run ends; 0 = no match loop
  std::optional<int> seed;          // locks every match's seed
  bool autostart = false;           // the pilot presses start once the home screen shows
  uint64_t engineSeed = 1;          // seeds the game's time-seeded draws when they must repeat
  bool repeatableTimeSeeds = true;  // time-seeded draws from the engine seed, not the wall clock
  std::string dumpStatePath;        // "" = no state dump
  double matchTimeLimit = 900.0;    // simulated seconds after which a match counts as stuck
};

/// Plays matches one after another through the game's own flow (start, clock, end, ResetGame and
/// the scene reload), prints one JSON line per match and can dump the final state. The launcher
/// drives it: BeforeFirstScene before the first scene load, AfterFrame after every frame.
class HeadlessMatchRunner {
 public:
  HeadlessMatchRunner(HeadlessMatchOptions options, std::function<void(const std::string&)> printLine);
  ~HeadlessMatchRunner();
  HeadlessMatchRunner(const HeadlessMatchRunner&) = delete;
  HeadlessMatchRunner& operator=(const HeadlessMatchRunner&) = delete;

  /// Locks the seed and points time-seeded draws at the engine seed and the frame count instead of
  /// the wall clock, so that two runs with the same seeds repeat exactly.
  void BeforeFirstScene();
  /// Starts, watches, reports and resets matches.
  void AfterFrame();
  /// The run has done what it was asked (or failed; see status).
  bool finished() const { return phase_ == Phase::Done; }
  /// A match is being played (started and not yet ended).
  bool playing() const { return phase_ == Phase::Running; }
  /// 0 when every asked match was played, 1 when the run could not go on.
  int status() const { return status_; }
  /// The line of every match played, in order.
  const std::vector<engine::OrderedJson>& lines() const { return lines_; }
  /// The state as the last asked match ended (before its reset), once it has.
  const std::optional<engine::OrderedJson>& finalState() const { return dump_; }
  /// Writes the state dump to the asked file (when one was asked); false when it could not be written.
  bool WriteDump() const;

  /// The registry, every agent, the ring and the save record as they are now.
  static engine::OrderedJson StateDump();
  /// The match line without `wallSeconds`: what two runs with the same seeds must agree on.
  static engine::OrderedJson Reproducible(const engine::OrderedJson& line);

 private:
  enum class Phase { WaitScene, WaitStart, Running, WaitReload, Done };
  void Fail(const std::string& why);
  void OnSceneReady();
  void BeginMatch();
  void EndMatch();
  engine::OrderedJson MatchLine();
  void Listen();
  void StopListening();

  HeadlessMatchOptions options_;
  std::function<void(const std::string&)> printLine_;
  Phase phase_ = Phase::WaitScene;
  int status_ = 0;
  engine::Ref<GameManager> scene_;  // the flow controller of the scene being played
  int framesInScene_ = 0;
  double waitStartedAt_ = 0;
  std::vector<engine::OrderedJson> lines_;
  std::optional<engine::OrderedJson> dump_;

  // The match being played.
  double simStart_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  bool ended_ = false;
  std::string result_;
  std::optional<int> killedBy_;
  MatchTally tally_;
  uint32_t timeSeedDraws_ = 0;
  bool extraTimeOffered_ = false;
  int goldAtStart_ = 0;
  int expAddAtStart_ = 0;
  bool resetByRunner_ = false;
};
