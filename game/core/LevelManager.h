#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/utils/Timer.h"

/// Runs one match: places the player's team when the scene starts, creates the enemy teams and
/// the first pedestrians when the match is readied, runs the clock with its half-time pause and
/// its one extra-time offer, spawns pedestrians and cars, and ends the match. Every random choice
/// of the set-up comes from `randomSeed`, so a match can be replayed.
class LevelManager : public engine::Behaviour {
 public:
  /// The scene's match manager, once its component has been created.
  static LevelManager* Instance() { return instance_.get(); }

  /// When set, a new match keeps the locked seed instead of drawing one.
  static inline bool LockSeed = false;
  /// Locks every following match (and the current one) to `seed`.
  static void LockRandomSeed(int seed);

  QorUtils::Timer timer{120.0f, false};             // the match clock
  QorUtils::Timer autoGeneratorTimer{3.0f, false};  // pedestrian batches
  QorUtils::Timer autoCarGeneratorTimer{15.0f, false};
  bool isPaused = false;
  bool hasHalfTimePause = false;
  bool autoGeneratorPersonAroundPlayer = false;
  bool GameReady = false;  // the match runs
  bool GameEnd = false;
  bool UserReady = false;                          // the player has touched the screen this match
  std::string namesTextZH = "config/TeamNamesZH";  // comma-separated enemy team names
  int MaxSpawnNpcAmount = 800;
  int InitSpawnNpcAmount = 200;
  int _lastPlayerGeneratePoint = -1;  // road point id of the player's start; -1 before placing
  bool hasRebirth = false;            // the extra-time offer has been decided
  int randomSeed = 0;

  /// Seconds left on the clock, 0..999.
  float leftTime() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void ReadyGame();
  void CreatePlayerTeam();
  void CreateEnemyTeams();
  void CreateStrangers(int count, bool useSeedRandom);
  void UpdatePlayerSkin(int indexSlot);
  void UpdatePlayerFirstChild();
  void PauseGame();
  void ResumeGame();
  void DelayResumeGame(float duration);
  void FailGame(int killByTeamId);
  void CompleteGame();

  /// The enemy names of the names asset, in file order (empty entries dropped).
  std::vector<std::string> LoadTeamNames() const;

  template <class V>
  void Visit(V& v) {
    v("namesTextZH", namesTextZH);
    v("MaxSpawnNpcAmount", MaxSpawnNpcAmount);
    v("InitSpawnNpcAmount", InitSpawnNpcAmount);
  }

 private:
  engine::Routine DelayedFirstChild();
  engine::Routine DelayedResume(float seconds);
  void TickClock();
  /// Opens the extra-time offer through the window manager; false when the scene cannot show it.
  bool OpenExtraTimeOffer(std::function<void()> onDeclined);
  void TickCars();
  void TickPedestrians();
  void SpawnRoadPedestrian(int pathId);
  static inline engine::Ref<LevelManager> instance_;
  static inline int lockedSeed_ = 0;
};
