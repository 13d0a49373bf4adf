/*
 * Runs console command lines through the command registry and checks both the text they answer
 * with and the tuning they leave behind. The fixture puts a match manager and the command
 * component on one object, and a snapshot struct copies the tuning so that a test can compare
 * before and after. Most of these values are statics shared by the whole process, so the snapshot
 * is taken when the fixture is constructed and written back in teardown. Preferences go to a
 * folder named after the process, which teardown deletes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/DebugLogCommand.h"
#include "game/flow/GameSave.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Every tuning value a command may change, so that each test can check nothing else moved and
// leave the process as it found it.
struct Tuning {
  // The initialisers read the live statics, so constructing a Tuning is what takes the snapshot.
  std::vector<int> batches = ConfigManager::PerGeneratorCountArr;
  bool shoot = ConfigManager::UseShootEffect, building = ConfigManager::UseBuildingEffect;
  bool policeRing = ConfigManager::UsePoliceAreaEffect;
  float player = ConfigManager::PlayerSpeed, enemy = ConfigManager::EnemySpeed, turn = ConfigManager::PlayerTurnSpeed;
  float car = ConfigManager::GeneratorCarDuration, stay = ConfigManager::PoliceStayProp;
  float stayRange = ConfigManager::PoliceStayRange, sensor = ConfigManager::PoliceSensorRange;
  float sensorCd = ConfigManager::PoliceSensorDuration, weed = ConfigManager::DamageDestroyChildCDMax;
  bool lockSeed = LevelManager::LockSeed;
  WeedRingManager::StageTable ring = WeedRingManager::TimeConfig;
  // These two live on the level manager instance rather than in statics. They start at 0 here,
  // Now() fills them in, and Restore() leaves them out.
  int maxPeople = 0, seed = 0;

  // A new static needs a line here as well as an initialiser above, otherwise a test's change to
  // it leaks into the tests that run later in the same process.
  void Restore() const {
    ConfigManager::PerGeneratorCountArr = batches;
    ConfigManager::UseShootEffect = shoot;
    ConfigManager::UseBuildingEffect = building;
    ConfigManager::UsePoliceAreaEffect = policeRing;
    ConfigManager::PlayerSpeed = player;
    ConfigManager::EnemySpeed = enemy;
    ConfigManager::PlayerTurnSpeed = turn;
    ConfigManager::GeneratorCarDuration = car;
    ConfigManager::PoliceStayProp = stay;
    ConfigManager::PoliceStayRange = stayRange;
    ConfigManager::PoliceSensorRange = sensor;
    ConfigManager::PoliceSensorDuration = sensorCd;
    ConfigManager::DamageDestroyChildCDMax = weed;
    LevelManager::LockSeed = lockSeed;
    WeedRingManager::TimeConfig = ring;
  }
  // Compares field by field, floats exactly, so a parsed number has to be the very float that the
  // expectation assigns. A NaN in a field would make a snapshot unequal even to itself.
  bool operator==(const Tuning&) const = default;
};

// A scene with the match manager and the command component, preferences in a folder of its own.
class DebugLogCommandTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test binaries that run at the same time apart.
  // Preferences are opened before the components are added, so these find the test's own file in
  // place.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-debugcmd-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Prefs::Open(dir_ / "prefs.json");
    GameSave::Destroy();
    auto* go = GameObject::Create("Managers");
    level_ = go->AddComponent<LevelManager>();
    go->AddComponent<DebugLogCommand>();
  }
  // Runs while the engine and the scene still exist, since the fixture's members are destroyed
  // only afterwards.
  void TearDown() override {
    before_.Restore();
    GameSave::Destroy();
    fs::remove_all(dir_);
  }
  // The local is filled from the statics as it is constructed; only the two instance values have
  // to be copied by hand. It needs level_, so it may be called only after SetUp.
  Tuning Now() const {
    Tuning t;
    t.maxPeople = level_->MaxSpawnNpcAmount;
    t.seed = level_->randomSeed;
    return t;
  }

  // Declared first, so the engine is there before SetUp creates objects and outlives the other
  // members.
  Engine engine_;
  fs::path dir_;
  LevelManager* level_ = nullptr;
  Tuning before_;  // the tuning as the test found it
};

// Names are compared by index, so this pins the order of kCommandNames as well as its contents.
TEST_F(DebugLogCommandTest, EveryCommandIsRegisteredWithItsHelpText) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"people", "设置 人数上限，[每秒产生人数的配置 120秒 90秒 60秒 30秒]"},
      {"reset", "重置存档数据"},
      {"skin", "显示皮肤解锁状态"},
      {"effectshoot", "设置 特效开关,effect state"},
      {"effectbuilding", "设置 特效开关,effect state"},
      {"playerspeed", "设置玩家速度"},
      {"enemyspeed", "设置Npc速度"},
      {"restart", "重开游戏"},
      {"getseed", "获取seed,知道当前这一局的seed值是多少"},
      {"setseed", "设置seed,设为0值就是每局随机seed"},
      {"setturnspeed", "设置玩家转向速度"},
      {"carduration", "设置运钞车出现时间间隔"},
      {"ring", "设置区域配置参数"},
      {"police", "设置警察驻留巡逻的概率, 巡逻范围， 视野范围 等参数"},
      {"weedspeed", "设置队伍的碰到警察 削减人数的 速度 (x 秒 削减 1个 人)"},
  };
  // Stops the test on a mismatch, because the loop below indexes kCommandNames with the length of
  // the expected list.
  ASSERT_EQ(std::size(DebugLogCommand::kCommandNames), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(DebugLogCommand::kCommandNames[i], expected[i].first);
    const Commands::Entry* e = Commands::Find(expected[i].first);
    ASSERT_NE(e, nullptr) << expected[i].first;
    EXPECT_EQ(e->help, expected[i].second);
  }
  // The usage text gives one type per argument. It is the same text that a line with a wrong count
  // or type is answered with after "usage: ".
  EXPECT_EQ(Commands::Find("people")->usage, "people <int> <int> <int> <int> <int>");
  EXPECT_EQ(Commands::Find("police")->usage, "police <number> <number> <number> <number> <int>");
}

// The cases run in order on one shared state. The building effect goes off and then on again, so
// both confirmations are seen whatever value the test started with.
TEST_F(DebugLogCommandTest, EachCommandChangesItsValueAndConfirmsAsTheGamePrintsNumbers) {
  // An empty confirmation means that the command succeeds without printing anything.
  struct Case {
    const char* line;
    const char* confirmation;
    std::function<void(Tuning&)> change;  // applied to the values before, must give the values after
  };
  const std::vector<Case> cases = {
      {"people 500 1 2 3 4", "设置成功: 人数上限500 按时间创建人数:1,2,3,4",
       [](Tuning& t) {
         // The first number is the limit; the other four replace the whole batch list, in the
         // order typed.
         t.maxPeople = 500;
         t.batches = {1, 2, 3, 4};
       }},
      {"effectshoot 0", "射击相关特效关闭", [](Tuning& t) { t.shoot = false; }},
      {"effectbuilding 0", "建筑相关特效关闭", [](Tuning& t) { t.building = false; }},
      {"effectbuilding 1", "建筑相关特效开启", [](Tuning& t) { t.building = true; }},
      {"playerspeed 12.5", "设置玩家速度为:12.5", [](Tuning& t) { t.player = 12.5f; }},
      {"enemyspeed 1", "设置NPC速度为:1", [](Tuning& t) { t.enemy = 1.0f; }},
      {"setturnspeed 0.5", "", [](Tuning& t) { t.turn = 0.5f; }},
      {"carduration 7.5", "", [](Tuning& t) { t.car = 7.5f; }},
      {"weedspeed 0.25", "", [](Tuning& t) { t.weed = 0.25f; }},
      {"police 0.5 30 2.5 1 1",
       "[新建生效]警察设置:  停留巡逻概率：0.5  巡逻范围：30 抓捕范围: 2.5 抓捕频率:1 /秒 显示圈: 1",
       [](Tuning& t) {
         // The five arguments arrive in the order patrol chance, patrol range, catch range, catch
         // interval and ring switch, the last one typed as 1 and stored as true.
         t.stay = 0.5f;
         t.stayRange = 30.0f;
         t.sensor = 2.5f;
         t.sensorCd = 1.0f;
         t.policeRing = true;
       }},
      {"setseed 42", "[下局生效]设置随机种子固定为:42",
       [](Tuning& t) {
         // Any seed above 0 sets the lock too. The seed 0 case that follows clears only the lock,
         // so randomSeed is expected to stay at 42.
         t.lockSeed = true;
         t.seed = 42;
       }},
      {"setseed 0", "[下局生效]随机种子变为 随机模式:", [](Tuning& t) { t.lockSeed = false; }},
      {"ring 5,x,30,1,0.5,0.1", "设置缩圈参数:成功 第0 次：5|0|30|1|0.5|0.1",
       [](Tuning& t) {
         // The x in the typed line is read as 0, in the stored table as well as in the
         // confirmation, while the other five numbers arrive as typed.
         t.ring = {{5, 0, 30, 1, 0.5f, 0.1f}};
       }},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, because the changes of earlier cases are still in force.
    Tuning expected = Now();
    c.change(expected);
    CommandResult r = Commands::Execute(c.line);
    EXPECT_TRUE(r.ok) << c.line;
    EXPECT_EQ(r.output, c.confirmation) << c.line;
    // Comparing the whole snapshot also catches a command that sets its own value but moves
    // another one.
    EXPECT_TRUE(Now() == expected) << c.line;
  }
}

// Stages are numbered from 0 in the confirmations, which are joined by a line break with none
// after the last. The new table replaces the old one instead of adding to it.
TEST_F(DebugLogCommandTest, TheRingCommandTakesOneStagePerBarAndConfirmsEachStage) {
  CommandResult r = Commands::Execute("ring 0,10,20,1,0.5,0.1|20,30,40,0.5,0.2,0.2");
  EXPECT_EQ(r.output, "设置缩圈参数:成功 第0 次：0|10|20|1|0.5|0.1\n设置缩圈参数:成功 第1 次：20|30|40|0.5|0.2|0.2");
  const WeedRingManager::StageTable expected = {{0, 10, 20, 1, 0.5f, 0.1f}, {20, 30, 40, 0.5f, 0.2f, 0.2f}};
  EXPECT_EQ(WeedRingManager::TimeConfig, expected);
}

// Two kinds of refusal appear here. A wrong count, a wrong type or a number the type cannot hold
// gives the usage line; a readable number outside the command's limits gives a message naming the
// limit. So 1e39, above the float maximum of about 3.4e38, gets the usage line, while 1e30 fits a
// float and fails the range of 0 to 100. The ring argument is plain text to the registry, so the
// command itself judges nan and inf and names stage and number, both counted from 0.
TEST_F(DebugLogCommandTest, BadArgumentsSayWhyAndChangeNothing) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"playerspeed", "usage: playerspeed <number>"},                                           // missing
      {"playerspeed 1 2", "usage: playerspeed <number>"},                                       // extra
      {"playerspeed fast", "usage: playerspeed <number>"},                                      // not a number
      {"playerspeed nan", "usage: playerspeed <number>"},                                       // NaN
      {"enemyspeed inf", "usage: enemyspeed <number>"},                                         // infinite
      {"enemyspeed 1e39", "usage: enemyspeed <number>"},                                        // beyond a float
      {"enemyspeed 1e30", "enemyspeed: the speed must be between 0 and 100; nothing changed"},  // huge
      {"playerspeed -1", "playerspeed: the speed must be between 0 and 100; nothing changed"},
      {"setturnspeed 1e6", "setturnspeed: the turn speed must be between 0 and 100; nothing changed"},
      {"carduration 0", "carduration: the interval (above 0) must be between 0 and 3600; nothing changed"},
      {"weedspeed -0.1", "weedspeed: the interval (above 0) must be between 0 and 3600; nothing changed"},
      {"effectshoot 2", "effectshoot: the switch must be 0 or 1; nothing changed"},
      {"effectbuilding 0.5", "usage: effectbuilding <int>"},
      {"people 500 1 2 3", "usage: people <int> <int> <int> <int> <int>"},
      {"people 99999999999 1 2 3 4", "usage: people <int> <int> <int> <int> <int>"},  // beyond an int
      {"people 20000 1 2 3 4", "people: the limit must be between 0 and 10000; nothing changed"},
      {"people 500 1 -2 3 4", "people: every batch size must be between 0 and 1000; nothing changed"},
      {"setseed -5", "setseed: the seed must be 0 or more; nothing changed"},
      {"police 1.5 30 2 1 1", "police: the patrol chance must be between 0 and 1; nothing changed"},
      {"police 0.5 30 2 0 1", "police: the catch interval (above 0) must be between 0 and 3600; nothing changed"},
      {"police 0.5 30 2 1 3", "police: the ring switch must be 0 or 1; nothing changed"},
      {"ring", "usage: ring <text>"},
      {"ring 1,2,3,4,5,6 7", "usage: ring <text>"},
      {"ring 0,10,20,1,0.5,0.1|5,10", "ring: stage 1 has 2 numbers, every stage needs 6; nothing changed"},
      {"ring 0,10,20,1,0.5,nan", "ring: stage 0 number 5 is nan, it must be between 0 and 1; nothing changed"},
      {"ring 0,10,inf,1,0.5,0.1", "ring: stage 0 number 2 is inf, it must be between 0 and 3600; nothing changed"},
      {"ring -1,10,20,1,0.5,0.1", "ring: stage 0 number 0 is -1, it must be between 0 and 3600; nothing changed"},
      {"ring 0,10,20,2,0.5,0.1", "ring: stage 0 number 3 is 2, it must be between 0 and 1; nothing changed"},
  };
  // Taken once before the loop, unlike in the test of good commands, since no case may move
  // anything. That covers lines whose first part is valid, such as a good limit of 500 followed by
  // a batch of -2, or a good stage 0 before a short stage 1.
  const Tuning start = Now();
  for (const auto& [line, why] : cases) {
    EXPECT_EQ(Commands::Execute(line).output, why) << line;
    EXPECT_TRUE(Now() == start) << line;
  }
}

TEST_F(DebugLogCommandTest, TheSkinProgressNamesTheLevelAndBothCounts) {
  GameSave::Data().skinRewardLevel = 8;  // level 7 costs 250, level 8 costs 375
  // The total needed is 250 + 375 = 625. Of the 700 collected, 250 went to the level before, which
  // leaves 450 towards 375; the text shows that surplus uncapped.
  GameSave::Data().collectPeople = 700;
  EXPECT_EQ(Commands::Execute("skin").output, "第8 个皮肤\n累计收集人数700/625\n当前进度450/375\n");
}

// A plain preference and the saved record are both stored first, to show that the command clears
// more than the save key.
TEST_F(DebugLogCommandTest, ResetDeletesThePreferencesButKeepsTheLoadedRecord) {
  Prefs::SetInt("_can_play_sound", 0);
  GameSave::Data().gold = 77;
  GameSave::Save();
  // Without this check the test could pass although nothing had been stored to delete.
  ASSERT_TRUE(Prefs::HasKey(GameSave::SaveKey()));
  EXPECT_EQ(Commands::Execute("reset").output, "");
  EXPECT_FALSE(Prefs::HasKey(GameSave::SaveKey()));
  EXPECT_FALSE(Prefs::HasKey("_can_play_sound"));
  // Only the stored copy is gone; the record in memory still has its gold.
  EXPECT_EQ(GameSave::Data().gold, 77);
}

// The field is set directly, so the answer has to come from the level manager's value at the
// moment of the call.
TEST_F(DebugLogCommandTest, GetSeedTellsTheCurrentMatchSeed) {
  level_->randomSeed = 1234;
  EXPECT_EQ(Commands::Execute("getseed").output, "当前的随机种子为:1234");
}

}  // namespace
