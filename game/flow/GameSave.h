#pragma once
#include <string>
#include <vector>

#include "game/flow/UnlockBuildingState.h"
#include "game/utils/Singleton.h"

/// The player's progress: one record for the whole process, stored as one JSON text in the
/// device preferences. Nothing saves automatically; the screens that change it call Save().
class GameSave : public QorUtils::Singleton<GameSave> {
 public:
  /// The persisted record; member order is the order of the stored JSON.
  class SaveData {
   public:
    SaveData();
    int level = 0;      // matches finished with a result window
    int playCount = 0;  // matches started
    int gold = 0;
    int collectPeople = 0;  // toward the next leader skin
    int userRank = 0;
    int userSkinIndex = 0;             // selected skin level
    int exp = 0;                       // within the current rank level
    std::vector<int> unlockBuildings;  // UnlockBuildingState by building index
    int expAdd = 0;                    // earned, not yet shown on the rank bar
    int highScore = 0;
    int levelStartBigger = 0;
    int levelBuildingDamage = 0;
    int levelIncomeAddition = 0;
    int skinRewardLevel;  // unlocked skin levels
    bool hasAppRated = false;
    std::string userName;
    bool firstTipsCollect = false;
    bool firstUnlockBuilding = false;
    bool halfBuildingCollectReport = false;
    bool allBuildingCollectReport = false;

    template <class V>
    void Visit(V& v) {
      v("level", level);
      v("playCount", playCount);
      v("gold", gold);
      v("collectPeople", collectPeople);
      v("userRank", userRank);
      v("userSkinIndex", userSkinIndex);
      v("exp", exp);
      v("unlockBuildings", unlockBuildings);
      v("expAdd", expAdd);
      v("highScore", highScore);
      v("levelStartBigger", levelStartBigger);
      v("levelBuildingDamage", levelBuildingDamage);
      v("levelIncomeAddition", levelIncomeAddition);
      v("skinRewardLevel", skinRewardLevel);
      v("hasAppRated", hasAppRated);
      v("userName", userName);
      v("firstTipsCollect", firstTipsCollect);
      v("firstUnlockBuilding", firstUnlockBuilding);
      v("halfBuildingCollectReport", halfBuildingCollectReport);
      v("allBuildingCollectReport", allBuildingCollectReport);
    }

    /// The stored text: compact JSON, members in declaration order.
    std::string ToJson() const;
    /// Reads `text` over the defaults. False when the text is not a JSON object or a member had
    /// the wrong type (that member keeps its default). Members out of their range are clamped
    /// to it, with a log line each.
    bool FromJson(const std::string& text);

   private:
    void ClampToValidRanges();
  };

  /// The current record.
  static SaveData& Data() { return Instance().data_; }
  /// Replaces the record by the stored one when there is one. A stored text that cannot be read
  /// is copied under a backup key (never lost) and the record keeps its defaults.
  static void Load();
  /// Writes the record under the save key.
  static void Save();
  /// Share of buildings in state UNLOCK, 0..1; 0 without buildings.
  static float GetBuildingUnlockProgress();
  /// Marks a building collapsed in a match (LOCKED → HAS_COLLECT), growing the list as needed.
  static void UnlockBuilding(int index);

  /// "game" + the record's qualified type name.
  static std::string SaveKey() { return "gameGameSave+SaveData"; }
  /// Where an unreadable stored text was last kept aside ("" when never).
  static const std::string& LastBackupKey() { return Instance().lastBackupKey_; }

 private:
  friend class QorUtils::Singleton<GameSave>;
  GameSave() = default;
  static void KeepAside(const std::string& text);

  SaveData data_;
  std::string lastBackupKey_;
};
