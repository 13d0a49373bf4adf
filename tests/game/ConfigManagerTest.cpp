/*
 * Pins the tables and formulas behind skins, buildings, ranks and upgrades, and what each returns
 * for a level outside its range. The ConfigManager lookups are static and run without an Engine;
 * only the tests that create a GameObject open one. The unlocked-skins check also reads the shared
 * save record, which its test changes and then puts back.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameTemplateData.h"
#include "game/flow/GameSave.h"

using namespace engine;

namespace {

// The id is looked up by position, not computed, and a level outside the 18 entries gives -1
// instead of the nearest entry.
TEST(ConfigManagerTest, SkinLevelsMapToIdsAndOutsideTheListToMinusOne) {
  const int ids[] = {18, 10, 11, 12, 13, 14, 15, 19, 20, 2, 3, 4, 5, 6, 7, 8, 9, 16};
  for (int level = 0; level < 18; ++level) EXPECT_EQ(ConfigManager::GetSkin(level), ids[level]) << level;
  EXPECT_EQ(ConfigManager::GetSkin(18), -1);
  EXPECT_EQ(ConfigManager::GetSkin(100), -1);
  EXPECT_EQ(ConfigManager::GetSkin(-1), -1);
}

TEST(ConfigManagerTest, SkinCostsAndRunningSums) {
  for (int level = 0; level < 7; ++level) EXPECT_EQ(ConfigManager::GetSkinCost(level), 0);
  EXPECT_EQ(ConfigManager::GetSkinSumCost(6), 0);
  EXPECT_EQ(ConfigManager::GetSkinSumCost(-1), 0);
  // Level 7 costs 250 and each further level 1.5 times as much, rounded from the exact power:
  // level 10 is 843.75 and gives 844, while 1.5 times the rounded 562 would give 843.
  const int costs[] = {250, 375, 562, 844, 1266, 1898, 2848, 4271, 6407, 9611, 14416};  // 562.5 → 562
  // Sums add the rounded costs: 250 + 375 + 562 = 1187, not 1187.5.
  const int sums[] = {250, 625, 1187, 2031, 3297, 5195, 8043, 12314, 18721, 28332, 42748};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(ConfigManager::GetSkinCost(7 + i), costs[i]) << 7 + i;
    EXPECT_EQ(ConfigManager::GetSkinSumCost(7 + i), sums[i]) << 7 + i;
  }
  // Far beyond the list the cost saturates instead of overflowing.
  EXPECT_EQ(ConfigManager::GetSkinCost(1000), INT_MAX);
  EXPECT_EQ(ConfigManager::GetSkinSumCost(1000), INT_MAX);
}

TEST(ConfigManagerTest, BuildingDataByLevel) {
  const int breaks[] = {0, 70, 120, 200, 280, 400, 500, 700, 1000};
  const int rewards[] = {0, 4, 8, 12, 16, 22, 28, 34, 40};
  // No table entry is -5, so an output left unwritten by the first call would show.
  int b = -5, r = -5;
  for (int level = 0; level < 9; ++level) {
    ConfigManager::GetBuildingData(level, b, r);
    EXPECT_EQ(b, breaks[level]);
    EXPECT_EQ(r, rewards[level]);
  }
  for (int level : {9, -1, 1000}) {
    ConfigManager::GetBuildingData(level, b, r);
    EXPECT_EQ(b, 9999) << level;
    EXPECT_EQ(r, 99) << level;
  }
}

// Places count from 0, and with the second argument true every place earns 1. The experience limit
// is 40 times rank plus one up to rank 14 (15 x 40 = 600), then a fixed 9999.
TEST(ConfigManagerTest, RankExperience) {
  const int byPlace[] = {20, 15, 10, 5, 4, 3, 2, 2, 2, 1};
  for (int place = 0; place < 10; ++place) {
    EXPECT_EQ(ConfigManager::GetRankRewardExp(place, false), byPlace[place]);
    EXPECT_EQ(ConfigManager::GetRankRewardExp(place, true), 1);
  }
  EXPECT_EQ(ConfigManager::GetRankRewardExp(10, false), 1);
  EXPECT_EQ(ConfigManager::GetRankRewardExp(12, false), 1);
  EXPECT_EQ(ConfigManager::GetRankMaxExp(0), 40);
  EXPECT_EQ(ConfigManager::GetRankMaxExp(1), 80);
  EXPECT_EQ(ConfigManager::GetRankMaxExp(14), 600);
  EXPECT_EQ(ConfigManager::GetRankMaxExp(15), 9999);
  EXPECT_EQ(ConfigManager::GetRankMaxExp(40), 9999);
}

TEST(ConfigManagerTest, UpgradeFormulas) {
  // Half of level plus one, rounded down: level 2 gives 3 / 2 = 1 and level 3 gives 2. Negative
  // levels end at 0.
  const int startBigger[] = {0, 1, 1, 2, 2, 3, 3};
  for (int level = 0; level < 7; ++level) EXPECT_EQ(ConfigManager::GetStartBiggerAmount(level), startBigger[level]);
  EXPECT_EQ(ConfigManager::GetStartBiggerAmount(-3), 0);
  EXPECT_EQ(ConfigManager::GetUpgradeCost(0), 150);
  EXPECT_EQ(ConfigManager::GetUpgradeCost(3), 450);
  EXPECT_FLOAT_EQ(ConfigManager::GetAbilityValue(0), 1.0f);
  EXPECT_FLOAT_EQ(ConfigManager::GetAbilityValue(10), 1.1f);
  EXPECT_FALSE(ConfigManager::IsVideoAbilityLevel(0));
  EXPECT_FALSE(ConfigManager::IsVideoAbilityLevel(50));
}

TEST(ConfigManagerTest, AllSkinsUnlockedFollowsTheSaveAndTheListLength) {
  auto& data = GameSave::Data();
  // The save record is shared by the whole process, so the old value is kept and written back for
  // later tests.
  int kept = data.skinRewardLevel;
  data.skinRewardLevel = 17;
  EXPECT_FALSE(ConfigManager::IsUnlockAllSkin());
  data.skinRewardLevel = 18;
  EXPECT_TRUE(ConfigManager::IsUnlockAllSkin());
  data.skinRewardLevel = kept;
}

TEST(ConfigManagerTest, InstanceIsSetWhenTheComponentIsCreated) {
  Engine engine;
  auto* cm = GameObject::Create("Config")->AddComponent<ConfigManager>();
  EXPECT_EQ(ConfigManager::Instance(), cm);
}

// An empty list gives null even though the index is clamped. Once filled, -5 ends at entry 0 and
// 1000 at entry 17, while a police id of 30 gives null because that lookup is not clamped.
TEST(GameTemplateDataTest, ModelLookupClampsAndPoliceDoesNot) {
  Engine engine;
  GameTemplateData data;
  EXPECT_EQ(data.GetModelTemplate(3), nullptr);
  for (int i = 0; i < 18; ++i) data.teamBatchedModel.push_back(GameObject::Create("chara_" + std::to_string(i)));
  EXPECT_EQ(data.GetModelTemplate(-5)->name(), "chara_0");
  EXPECT_EQ(data.GetModelTemplate(1000)->name(), "chara_17");
  EXPECT_EQ(data.GetModelTemplate(4)->name(), "chara_4");
  EXPECT_EQ(data.GetPoliceTemplate()->name(), "chara_17");
  data.policeSkinId = 30;
  EXPECT_EQ(data.GetPoliceTemplate(), nullptr);
}

}  // namespace
