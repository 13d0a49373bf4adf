#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The match's tuning values and the balance formulas of the meta game. The values are
/// class-wide so developer commands can change them while the game runs; every consumer reads
/// them when it needs them. The formulas use no per-instance state.
class ConfigManager : public engine::Behaviour {
 public:
  /// The scene's tuning component, once it has been created.
  static ConfigManager* Instance() { return instance_.get(); }

  static inline std::vector<int> SkinIdList = {18, 10, 11, 12, 13, 14, 15, 19, 20, 2, 3, 4, 5, 6, 7, 8, 9, 16};
  static inline int StartSkinLevel = 7;                                // skin levels owned from the first launch
  static inline float PerGeneratorDuration = 0.25f;                    // seconds between pedestrian batches
  static inline std::vector<int> PerGeneratorCountArr = {4, 2, 6, 2};  // batch size by clock phase
  static inline bool UseBuildingEffect = true;
  static inline bool UseShootEffect = true;
  static inline std::string DefaultName = "Player";
  static inline bool UsePoliceAreaEffect = false;
  static inline bool UseThrowAxe = true;
  static inline float PlayerSpeed = 10.5f;           // metres per second
  static inline float PlayerTurnSpeed = 5.0f;        // heading slerp factor per second
  static inline float EnemySpeed = 13.0f;            // metres per second
  static inline float GeneratorCarDuration = 15.0f;  // seconds between cars
  static inline float PoliceStayProp = 0.7f;
  static inline float PoliceStayRange = 35.0f;         // metres
  static inline float PoliceSensorRange = 2.0f;        // metres
  static inline float PoliceSensorDuration = 0.5f;     // seconds
  static inline float DamageDestroyChildCDMax = 0.1f;  // seconds

  void Awake() override;

  /// True once every skin level is unlocked.
  static bool IsUnlockAllSkin();
  /// Skin id of a skin level; -1 outside the list.
  static int GetSkin(int skinLevel);
  /// Collected people the skin of this level costs: 250 * 1.5^(level - StartSkinLevel), free below.
  static int GetSkinCost(int skinLevel);
  /// Collected people needed to own every level up to `skinLevel`.
  static int GetSkinSumCost(int skinLevel);
  /// Strength and released people of a building level; 9999 and 99 for unknown levels.
  static void GetBuildingData(int buildingLevel, int& breakCount, int& rewardCount);
  /// Rank experience for a 0-based final place; 1 for a knocked-out team.
  static int GetRankRewardExp(int rank, bool isDie);
  /// Experience that completes a rank level.
  static int GetRankMaxExp(int rankLevel);
  /// Coins for the next upgrade level.
  static int GetUpgradeCost(int propertyLevel);
  /// Extra followers at the start for an upgrade level.
  static int GetStartBiggerAmount(int level);
  /// Damage and income multiplier of an upgrade level.
  static float GetAbilityValue(int level);
  /// Whether an upgrade level is offered for a video (never).
  static bool IsVideoAbilityLevel(int level);

 private:
  static inline engine::Ref<ConfigManager> instance_;
};
