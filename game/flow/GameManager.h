#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// Ties the flow of play together in the match scene: the once-per-process start-up, starting a
/// match, the pause, defeat and result screens, when advertisements show, the rating prompt, the
/// analytics milestones, and the way back to the home screen by reloading the scene.
class GameManager : public engine::Behaviour {
 public:
  /// The scene's flow controller (null before the scene has one).
  static GameManager* Instance() { return instance_.get(); }
  /// The once-per-process start-up (ad facade, save data) has run.
  static inline bool hasInited = false;
  /// The safe-ring rules are in force (the match camera sets it).
  static inline bool WEED_OUT_MODE = false;

  bool useGameSave = true;  // load the save data at start-up

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The home screen's start button: readies the match ("game-ready").
  void StartGame();
  /// Half time: opens the pause window, which pauses the match.
  void PauseGame();
  /// The player's leader was caught ("game-failed").
  void OnFailedGame(int killByTeamId);
  /// The clock ran out for good ("game-complete").
  void OnCompleteGame();
  /// An interstitial where the settings allow one; `callback` (when given) runs once it closes,
  /// or at once when interstitials are off.
  void ShowFullscreenAd(std::function<void()> callback = {});
  void ShowBannerAd();
  void HideBanner();
  /// Back to the home screen: an interstitial, then 0.5 s later the scene is loaded again.
  void ResetGame();
  /// The collect button: loads the collection city.
  void GoToCollectScene();
  /// After the rank bar: asks for a store rating once, from the second finished match on.
  void OnCheckAppRate();
  /// Developer action: the match ends through its normal end 5 s from now.
  void ForceGameOver();

  /// Seconds of game time between ResetGame and the reload.
  static constexpr float kResetDelay = 0.5f;

  template <class V>
  void Visit(V& v) {
    v("useGameSave", useGameSave);
  }

 private:
  engine::Routine ReloadAfterDelay();

  static inline engine::Ref<GameManager> instance_;
  bool resetPending_ = false;
};
