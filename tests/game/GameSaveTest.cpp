/*
 * Takes the save record through its round trip: Data() is changed in memory, Save() writes it as
 * one JSON string under SaveKey() in Prefs, and Load() parses it back, filling gaps and correcting
 * values. Record and preferences are shared static state, so the fixture starts each test with an
 * empty directory and a fresh record, and Restart() stands for a new launch. Numbers out of range
 * are clamped with a warning; unparsable text or a member of the wrong type leaves the original
 * text under a backup key.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/flow/GameSave.h"

using engine::Log;
using engine::LogLevel;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// Compared as a whole string, so member order, spacing and every default count. Only playCount
// differs from a new record.
const char* kNewPlayerAfterOneMatch =
    R"({"level":0,"playCount":1,"gold":0,"collectPeople":0,"userRank":0,"userSkinIndex":0,"exp":0,)"
    R"("unlockBuildings":[],"expAdd":0,"highScore":0,"levelStartBigger":0,"levelBuildingDamage":0,)"
    R"("levelIncomeAddition":0,"skinRewardLevel":7,"hasAppRated":false,"userName":"Player",)"
    R"("firstTipsCollect":false,"firstUnlockBuilding":false,"halfBuildingCollectReport":false,)"
    R"("allBuildingCollectReport":false})";

class GameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    dir = fs::temp_directory_path() / ("tagalong-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Prefs::Open(dir / "prefs.json");
    // Drops the record an earlier test may have left in memory, so Data() starts from defaults.
    GameSave::Destroy();
  }
  void TearDown() override {
    GameSave::Destroy();
    fs::remove_all(dir);
  }
  // A new process: the record is made afresh and the preferences read back from the file.
  void Restart() {
    GameSave::Destroy();
    Prefs::Open(dir / "prefs.json");
  }
  fs::path dir;
};

TEST_F(GameSaveTest, FirstLaunchHasTheDefaults) {
  GameSave::Load();
  const auto& d = GameSave::Data();
  EXPECT_EQ(d.skinRewardLevel, 7);
  EXPECT_EQ(d.userName, "Player");
  EXPECT_EQ(d.level + d.playCount + d.gold + d.collectPeople + d.userRank + d.exp + d.expAdd + d.highScore, 0);
  EXPECT_TRUE(d.unlockBuildings.empty());
  EXPECT_FALSE(d.hasAppRated);
}

TEST_F(GameSaveTest, StoredTextIsTheOrderedCompactRecordUnderTheQualifiedKey) {
  // No Load() is needed first: Data() gives a record with defaults when none exists.
  GameSave::Data().playCount = 1;
  GameSave::Save();
  // Spelled out because saves stored under this key would no longer be found if it changed.
  EXPECT_EQ(GameSave::SaveKey(), "gameGameSave+SaveData");
  EXPECT_EQ(Prefs::GetString("gameGameSave+SaveData"), kNewPlayerAfterOneMatch);
}

TEST_F(GameSaveTest, SaveThenLoadInANewProcessKeepsEveryField) {
  // Every field gets a value other than its default, so one that is not written or not read shows
  // up in the comparison. Restart() destroys the record this reference points to, so the checks
  // after it call Data() again.
  auto& d = GameSave::Data();
  d.level = 3;
  d.playCount = 9;
  d.gold = 1234;
  d.collectPeople = 77;
  d.userRank = 2;
  d.userSkinIndex = 8;
  d.exp = 15;
  d.unlockBuildings = {3, 2, 1, 0};
  d.expAdd = 5;
  d.highScore = 321;
  d.levelStartBigger = 1;
  d.levelBuildingDamage = 2;
  d.levelIncomeAddition = 3;
  d.skinRewardLevel = 10;
  d.hasAppRated = true;
  // Quotes and a non-ASCII letter exercise escaping and encoding.
  d.userName = "Zoë \"the\" crowd";
  d.firstTipsCollect = true;
  d.firstUnlockBuilding = true;
  d.halfBuildingCollectReport = true;
  d.allBuildingCollectReport = true;
  const std::string before = d.ToJson();
  GameSave::Save();

  Restart();
  GameSave::Load();
  EXPECT_EQ(GameSave::Data().ToJson(), before);
  EXPECT_EQ(GameSave::Data().userName, "Zoë \"the\" crowd");
  EXPECT_EQ(GameSave::Data().unlockBuildings, (std::vector<int>{3, 2, 1, 0}));

  // An empty building list survives as well.
  GameSave::Data().unlockBuildings.clear();
  GameSave::Save();
  Restart();
  GameSave::Load();
  EXPECT_TRUE(GameSave::Data().unlockBuildings.empty());
  EXPECT_EQ(GameSave::Data().gold, 1234);
}

// Missing members are normal input: no error is logged and no backup is made.
TEST_F(GameSaveTest, MembersMissingFromAnOlderBuildTakeDefaults) {
  Prefs::SetString(GameSave::SaveKey(), R"({"level":4,"gold":50,"unlockBuildings":[1,3]})");
  Log::ResetForTests();
  GameSave::Load();
  const auto& d = GameSave::Data();
  EXPECT_EQ(d.level, 4);
  EXPECT_EQ(d.gold, 50);
  EXPECT_EQ(d.unlockBuildings, (std::vector<int>{1, 3}));
  EXPECT_EQ(d.skinRewardLevel, 7);
  EXPECT_EQ(d.userName, "Player");
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_TRUE(GameSave::LastBackupKey().empty());
}

TEST_F(GameSaveTest, AnUnparsableValueIsKeptAsideAndTheGameStartsWithDefaults) {
  const std::string broken = R"({"level":4,"gold":50,"unlockBuil)";
  Prefs::SetString(GameSave::SaveKey(), broken);
  Log::ResetForTests();
  GameSave::Load();
  EXPECT_EQ(GameSave::Data().gold, 0);
  EXPECT_EQ(GameSave::Data().skinRewardLevel, 7);
  EXPECT_GE(Log::Count(LogLevel::Error), 1);
  const std::string backup = GameSave::LastBackupKey();
  // Stops the test here on failure, since the rest reads Prefs with this key.
  ASSERT_FALSE(backup.empty());
  EXPECT_NE(backup, GameSave::SaveKey());

  // The next save replaces the main key; the broken text is still there, also after a restart.
  GameSave::Save();
  Restart();
  EXPECT_EQ(Prefs::GetString(backup), broken);
  GameSave::Load();
  EXPECT_EQ(GameSave::Data().gold, 0);
}

TEST_F(GameSaveTest, AMemberOfTheWrongTypeKeepsItsDefaultAndTheRestLoads) {
  // The text "lots" is no number, and 1e30 does not fit the field, so both members keep 0. One bad
  // entry rejects the whole building list, including the valid 1. The backup holds the complete
  // original text.
  const std::string odd = R"({"level":4,"gold":"lots","userName":"Ann","unlockBuildings":[1,"x"],"exp":1e30})";
  Prefs::SetString(GameSave::SaveKey(), odd);
  GameSave::Load();
  const auto& d = GameSave::Data();
  EXPECT_EQ(d.level, 4);
  EXPECT_EQ(d.userName, "Ann");
  EXPECT_EQ(d.gold, 0);
  EXPECT_EQ(d.exp, 0);
  EXPECT_TRUE(d.unlockBuildings.empty());
  ASSERT_FALSE(GameSave::LastBackupKey().empty());
  EXPECT_EQ(Prefs::GetString(GameSave::LastBackupKey()), odd);
}

// Each member is limited on its own and no backup is made. In the building list 7 becomes 3 and -1
// becomes 0.
TEST_F(GameSaveTest, StoredMembersOutOfRangeAreClampedAndWhatIsWrittenReadsBack) {
  // playCount overflowed at the next start; the negative upgrade level wrapped into the biggest
  // start bonus.
  Prefs::SetString(GameSave::SaveKey(), R"({"playCount":2147483647,"levelStartBigger":-2147483648,"gold":99999999999,)"
                                        R"("userSkinIndex":500,"userRank":-3,"unlockBuildings":[0,7,-1,3],"level":5,)"
                                        R"("exp":1000000000,"expAdd":-5,"userName":"a\u0001b\nc0123456789abcdefgh"})");
  Log::ResetForTests();
  GameSave::Load();
  const auto& d = GameSave::Data();
  EXPECT_EQ(d.playCount, 1'000'000'000);
  EXPECT_EQ(d.levelStartBigger, 0);
  EXPECT_EQ(d.gold, 1'000'000'000);
  EXPECT_EQ(d.userSkinIndex, 17);  // the last skin level
  EXPECT_EQ(d.userRank, 0);
  // The limit depends on the rank after its own clamping: -3 becomes 0, rank 0 needs 40, and twice
  // that is 80.
  EXPECT_EQ(d.exp, 80);  // two ranks' worth at rank 0: a bar that fills for seconds, not hours
  EXPECT_EQ(d.expAdd, 0);
  EXPECT_EQ(d.userName, "abc0123456789abc");  // controls dropped, cut to the name field's 16
  EXPECT_EQ(d.unlockBuildings, (std::vector<int>{0, 3, 0, 3}));
  EXPECT_EQ(d.level, 5);
  EXPECT_TRUE(GameSave::LastBackupKey().empty());  // clamped, not thrown away
  // Eight single members, plus the two building entries that had to change.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 10);

  // The two bytes are the start of a three-byte UTF-8 character; saving turns them into one
  // replacement character.
  GameSave::Data().userName = "cut\xE5\xBF";  // a name cut mid-character threw when saved
  GameSave::Save();
  const std::string written = Prefs::GetString(GameSave::SaveKey());
  Restart();
  Log::ResetForTests();
  GameSave::Load();
  EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
  EXPECT_EQ(GameSave::Data().userName, "cut\uFFFD");
  EXPECT_EQ(GameSave::Data().playCount, 1'000'000'000);
  GameSave::Save();
  // Corrected values pass the next load unchanged, so saving again gives the same text and the
  // loop settles after one round.
  EXPECT_EQ(Prefs::GetString(GameSave::SaveKey()), written);
}

// Unlocking moves a building from 0 to 1 and leaves 2 and 3 alone. An index past the end first
// fills the list with zeros, so 5 on an empty list gives six entries.
TEST_F(GameSaveTest, UnlockBuildingGrowsTheListAndOnlyMovesLockedOnes) {
  GameSave::UnlockBuilding(5);
  EXPECT_EQ(GameSave::Data().unlockBuildings, (std::vector<int>{0, 0, 0, 0, 0, 1}));
  GameSave::Data().unlockBuildings = {2, 3, 0};
  GameSave::UnlockBuilding(0);
  GameSave::UnlockBuilding(1);
  GameSave::UnlockBuilding(2);
  EXPECT_EQ(GameSave::Data().unlockBuildings, (std::vector<int>{2, 3, 1}));
  GameSave::UnlockBuilding(-1);  // no such building: nothing changes
  EXPECT_EQ(GameSave::Data().unlockBuildings.size(), 3u);
}

// Only entries at 3 count: {3, 2, 3, 0} gives 2 of 4, or 0.5, although three of them are above 0.
// An empty list gives 0 and not a division by zero.
TEST_F(GameSaveTest, UnlockProgressIsTheShareOfUnlockedBuildings) {
  EXPECT_FLOAT_EQ(GameSave::GetBuildingUnlockProgress(), 0.0f);
  GameSave::Data().unlockBuildings = {3, 2, 3, 0};
  EXPECT_FLOAT_EQ(GameSave::GetBuildingUnlockProgress(), 0.5f);
  GameSave::Data().unlockBuildings = {3, 3};
  EXPECT_FLOAT_EQ(GameSave::GetBuildingUnlockProgress(), 1.0f);
}

}  // namespace
