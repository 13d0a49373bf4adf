/*
 * Answers balance questions from short tables and closed formulas: skin prices, building strength,
 * rank experience and upgrade costs. The functions are static and work without a component in the
 * scene; Awake just publishes the instance. Table lookups check their index first and return a
 * fallback for levels outside the table.
 */
#include "game/core/ConfigManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "game/flow/GameSave.h"

ENGINE_COMPONENT(ConfigManager);

namespace {
constexpr int kBreakCounts[] = {0, 70, 120, 200, 280, 400, 500, 700, 1000};
constexpr int kRewardCounts[] = {0, 4, 8, 12, 16, 22, 28, 34, 40};
constexpr int kRankRewardExp[] = {20, 15, 10, 5, 4, 3, 2, 2, 2, 1};
constexpr int kRankLevelCount = 15;
}  // namespace

void ConfigManager::Awake() { instance_ = this; }

bool ConfigManager::IsUnlockAllSkin() {
  return GameSave::Data().skinRewardLevel >= static_cast<int>(SkinIdList.size());
}

int ConfigManager::GetSkin(int skinLevel) {
  // A negative level (a bad save) must not index before the list.
  if (skinLevel < 0 || skinLevel >= static_cast<int>(SkinIdList.size())) return -1;
  return SkinIdList[skinLevel];
}

int ConfigManager::GetSkinCost(int skinLevel) {
  // Level 7 is the first with a price when StartSkinLevel is 7: it costs 250, level 8 costs 375,
  // and level 9 comes to 562.5, which nearbyint takes to the even 562 in the default rounding
  // mode.
  int n = skinLevel - StartSkinLevel;
  if (n < 0) return 0;
  float cost = 250.0f * std::pow(1.5f, static_cast<float>(n));
  // Far levels overflow an int; they cost "more than anyone can collect".
  if (!(cost < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(std::nearbyint(cost));
}

int ConfigManager::GetSkinSumCost(int skinLevel) {
  int64_t sum = 0;
  // The sum is 64-bit and stops growing once it reaches INT_MAX, so adding one more capped price
  // cannot overflow it.
  for (int k = 0; k <= skinLevel && sum < INT_MAX; ++k) sum += GetSkinCost(k);
  return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
}

void ConfigManager::GetBuildingData(int buildingLevel, int& breakCount, int& rewardCount) {
  if (buildingLevel < 0 || buildingLevel >= static_cast<int>(std::size(kBreakCounts))) {
    breakCount = 9999;
    rewardCount = 99;
    return;
  }
  breakCount = kBreakCounts[buildingLevel];
  rewardCount = kRewardCounts[buildingLevel];
}

int ConfigManager::GetRankRewardExp(int rank, bool isDie) {
  if (isDie) return 1;
  if (rank < 0 || rank >= static_cast<int>(std::size(kRankRewardExp))) return 1;
  return kRankRewardExp[rank];
}

int ConfigManager::GetRankMaxExp(int rankLevel) {
  if (rankLevel >= kRankLevelCount) return 9999;
  return 40 * rankLevel + 40;
}

int ConfigManager::GetUpgradeCost(int propertyLevel) { return 100 * propertyLevel + 150; }

int ConfigManager::GetStartBiggerAmount(int level) {
  // The first level gives one follower and every second level after it one more: levels 1 and 2
  // give 1, level 3 gives 2, level 5 gives 3.
  return std::clamp(level, 0, 1) + std::clamp(level - 1, 0, 999) / 2;
}

float ConfigManager::GetAbilityValue(int level) { return 1.0f + 0.01f * static_cast<float>(level); }

bool ConfigManager::IsVideoAbilityLevel(int) { return false; }
