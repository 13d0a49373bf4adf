/*
 * Ties console words to static methods that read or change the match's settings. Each setter
 * checks all its arguments before its first write, so a refusal leaves every setting as it was.
 * Accepted values go to ConfigManager, LevelManager or WeedRingManager. The commands people,
 * restart and getseed also need a live manager and say so when there is none. Some commands answer
 * success with an empty line.
 */
#include "game/flow/DebugLogCommand.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/world/WeedRingManager.h"

using engine::Commands;

namespace {

// Bounds a tester can type without breaking a match: beyond them the crowd would stall, tunnel
// through walls or spawn faster than frames run.
constexpr int kMaxPeople = 10000;       // the engine's tested agent scale
constexpr int kMaxBatch = 1000;         // pedestrians in one 0.25 s batch
constexpr float kMaxSpeed = 100.0f;     // metres (or heading factor) per second
constexpr float kMaxSeconds = 3600.0f;  // any interval or schedule time
constexpr float kMaxRange = 1000.0f;    // metres, the whole city and more

/// Numbers as the game prints them: 0.5, 1, 12.5.
std::string Num(float v) { return fmt::format("{}", v); }

// Both ends count as inside. Setters that must refuse 0 write their own test instead of using
// this.
bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN

// Builds replies such as "playerspeed: the speed must be between 0 and 100; nothing changed".
std::string RangeRefusal(const char* command, const char* what, float lo, float hi) {
  return fmt::format("{}: {} must be between {} and {}; nothing changed", command, what, Num(lo), Num(hi));
}

std::string SwitchRefusal(const char* command, const char* what) {
  return fmt::format("{}: {} must be 0 or 1; nothing changed", command, what);
}

std::string EffectLine(const char* kind, bool on) { return std::string(kind) + (on ? "开启" : "关闭"); }

/// Why a ring stage cannot be used, or empty when it can.
std::string RingStageRefusal(size_t index, const std::vector<float>& stage) {
  // A longer stage is accepted here, but the loop below still checks its extra numbers.
  if (stage.size() < WeedRingManager::kStageColumns)
    return fmt::format("ring: stage {} has {} numbers, every stage needs {}; nothing changed", index, stage.size(),
                       WeedRingManager::kStageColumns);
  for (size_t i = 0; i < stage.size(); ++i) {
    // With six columns, numbers 3 to 5 must lie within 0 to 1, while 0 to 2 and any extra ones may
    // go up to 3600. So 1.2 as number 3 is refused, but as number 2 it passes.
    const bool fraction = i >= 3 && i < WeedRingManager::kStageColumns;  // boundary sizes, police ratio
    const float hi = fraction ? 1.0f : kMaxSeconds;
    if (!InRange(stage[i], 0.0f, hi))
      return fmt::format("ring: stage {} number {} is {}, it must be between 0 and {}; nothing changed", index, i,
                         Num(stage[i]), Num(hi));
  }
  return {};
}

}  // namespace

// Must list the same words in the same order as the Register calls in Awake; a new command needs
// an entry in both and a larger array size here and in the header.
const char* const DebugLogCommand::kCommandNames[15] = {
    "people",  "reset",   "skin",         "effectshoot", "effectbuilding", "playerspeed", "enemyspeed", "restart",
    "getseed", "setseed", "setturnspeed", "carduration", "ring",           "police",      "weedspeed"};

// The registered methods are static, so the console calls them without needing this component.
void DebugLogCommand::Awake() {
  Commands::Register("people", "设置 人数上限，[每秒产生人数的配置 120秒 90秒 60秒 30秒]", &SetGeneratorData);
  Commands::Register("reset", "重置存档数据", &ResetData);
  Commands::Register("skin", "显示皮肤解锁状态", &ShowSkinProgress);
  Commands::Register("effectshoot", "设置 特效开关,effect state", &SetShootEffect);
  Commands::Register("effectbuilding", "设置 特效开关,effect state", &SetBuildingEffect);
  Commands::Register("playerspeed", "设置玩家速度", &SetPlayerSpeed);
  Commands::Register("enemyspeed", "设置Npc速度", &SetEnemySpeed);
  Commands::Register("restart", "重开游戏", &ResetGame);
  Commands::Register("getseed", "获取seed,知道当前这一局的seed值是多少", &GetGeneratorSeed);
  Commands::Register("setseed", "设置seed,设为0值就是每局随机seed", &SetGeneratorSeed);
  Commands::Register("setturnspeed", "设置玩家转向速度", &SetPlayerTurnSpeed);
  Commands::Register("carduration", "设置运钞车出现时间间隔", &SetCarDuration);
  Commands::Register("ring", "设置区域配置参数", &SetRingRange);
  Commands::Register("police", "设置警察驻留巡逻的概率, 巡逻范围， 视野范围 等参数", &SetPoliceStayProp);
  Commands::Register("weedspeed", "设置队伍的碰到警察 削减人数的 速度 (x 秒 削减 1个 人)", &SetDamageDestroyChildCDMax);
}

std::string DebugLogCommand::SetGeneratorData(int maxCount, int a, int b, int c, int d) {
  if (maxCount < 0 || maxCount > kMaxPeople)
    return fmt::format("people: the limit must be between 0 and {}; nothing changed", kMaxPeople);
  // One bad batch size refuses the whole command, including a valid people limit.
  for (int n : {a, b, c, d})
    if (n < 0 || n > kMaxBatch)
      return fmt::format("people: every batch size must be between 0 and {}; nothing changed", kMaxBatch);
  // The limit belongs to the running match's manager while the batch sizes are static. Looking for
  // the manager before either write makes both change or neither.
  LevelManager* level = LevelManager::Instance();
  if (!level) return "people: no match manager in this scene; nothing changed";
  level->MaxSpawnNpcAmount = maxCount;
  ConfigManager::PerGeneratorCountArr = {a, b, c, d};
  return fmt::format("设置成功: 人数上限{} 按时间创建人数:{},{},{},{}", maxCount, a, b, c, d);
}

std::string DebugLogCommand::ResetData() {
  // The loaded record stays in memory: the next save writes it back, as testers expect.
  engine::Prefs::DeleteAll();
  engine::Prefs::Save();
  return {};
}

std::string DebugLogCommand::ShowSkinProgress() {
  const GameSave::SaveData& save = GameSave::Data();
  const int level = save.skinRewardLevel;
  const int sum = ConfigManager::GetSkinSumCost(level);
  const int cost = ConfigManager::GetSkinCost(level);
  const int people = save.collectPeople;
  // The first pair is the running total, the second the progress within this level: total cost
  // minus own cost is what earlier levels took. With sum 30, cost 20 and 18 people it shows 18/30
  // and then 8/20.
  return fmt::format("第{} 个皮肤\n累计收集人数{}/{}\n当前进度{}/{}\n", level, people, sum, cost + people - sum, cost);
}

std::string DebugLogCommand::SetShootEffect(int active) {
  // The switch comes in as an int so that a slip such as 2 is refused instead of counting as on.
  if (active != 0 && active != 1) return SwitchRefusal("effectshoot", "the switch");
  ConfigManager::UseShootEffect = active == 1;
  return EffectLine("射击相关特效", ConfigManager::UseShootEffect);
}

std::string DebugLogCommand::SetBuildingEffect(int active) {
  if (active != 0 && active != 1) return SwitchRefusal("effectbuilding", "the switch");
  ConfigManager::UseBuildingEffect = active == 1;
  return EffectLine("建筑相关特效", ConfigManager::UseBuildingEffect);
}

std::string DebugLogCommand::SetPlayerSpeed(float value) {
  if (!InRange(value, 0.0f, kMaxSpeed)) return RangeRefusal("playerspeed", "the speed", 0.0f, kMaxSpeed);
  ConfigManager::PlayerSpeed = value;
  return "设置玩家速度为:" + Num(value);
}

std::string DebugLogCommand::SetEnemySpeed(float value) {
  if (!InRange(value, 0.0f, kMaxSpeed)) return RangeRefusal("enemyspeed", "the speed", 0.0f, kMaxSpeed);
  ConfigManager::EnemySpeed = value;
  return "设置NPC速度为:" + Num(value);
}

std::string DebugLogCommand::ResetGame() {
  // Fetched anew on each call, since the scene the console is used in may have no flow controller.
  GameManager* flow = GameManager::Instance();
  if (!flow) return "restart: no flow controller in this scene";
  flow->ResetGame();
  return {};
}

std::string DebugLogCommand::GetGeneratorSeed() {
  LevelManager* level = LevelManager::Instance();
  if (!level) return "getseed: no match manager in this scene";
  return fmt::format("当前的随机种子为:{}", level->randomSeed);
}

std::string DebugLogCommand::SetGeneratorSeed(int value) {
  // Seeds are drawn from 0 up, and --seed takes none below; a negative one is a typing slip.
  if (value < 0) return "setseed: the seed must be 0 or more; nothing changed";
  // 0 only releases the lock, so this command cannot fix the seed at 0; any larger value is locked
  // as given.
  if (value == 0) {
    LevelManager::LockSeed = false;
    return "[下局生效]随机种子变为 随机模式:";
  }
  LevelManager::LockRandomSeed(value);
  return fmt::format("[下局生效]设置随机种子固定为:{}", value);
}

std::string DebugLogCommand::SetPlayerTurnSpeed(float speed) {
  if (!InRange(speed, 0.0f, kMaxSpeed)) return RangeRefusal("setturnspeed", "the turn speed", 0.0f, kMaxSpeed);
  ConfigManager::PlayerTurnSpeed = speed;
  // An empty reply means the value was taken; only a refusal prints text here.
  return {};
}

std::string DebugLogCommand::SetCarDuration(float value) {
  // 0 would start a car every frame.
  if (!(value > 0.0f && value <= kMaxSeconds))
    return RangeRefusal("carduration", "the interval (above 0)", 0.0f, kMaxSeconds);
  // The test above is a negated range so that NaN, which fails both comparisons, is refused too:
  // 0.5 passes, 0 and 3601 do not.
  ConfigManager::GeneratorCarDuration = value;
  return {};
}

// Parses into a local table and checks every stage first, so the live TimeConfig is replaced as a
// whole or not at all. The reply shows the numbers as parsed, which lets a tester spot a misread
// entry.
std::string DebugLogCommand::SetRingRange(const std::string& param) {
  const WeedRingManager::StageTable table = WeedRingManager::ParseTimeConfig(param);
  for (size_t i = 0; i < table.size(); ++i)
    if (std::string why = RingStageRefusal(i, table[i]); !why.empty()) return why;
  WeedRingManager::TimeConfig = table;
  std::string lines;
  for (size_t i = 0; i < table.size(); ++i) {
    std::string numbers;
    // The separator goes before every number but the first, giving "10|5|20"; the line break below
    // works the same way between stages.
    for (float v : table[i]) numbers += (numbers.empty() ? "" : "|") + Num(v);
    lines += fmt::format("{}设置缩圈参数:成功 第{} 次：{}", i == 0 ? "" : "\n", i, numbers);
  }
  return lines;
}

// All five arguments are checked before the first of the five settings is written, so a bad last
// argument cannot leave the police half changed. The chance is a fraction: 0.3 is accepted and 30
// is refused.
std::string DebugLogCommand::SetPoliceStayProp(float value, float range, float sensor, float duration, int showRing) {
  if (!InRange(value, 0.0f, 1.0f)) return RangeRefusal("police", "the patrol chance", 0.0f, 1.0f);
  if (!InRange(range, 0.0f, kMaxRange)) return RangeRefusal("police", "the patrol range", 0.0f, kMaxRange);
  if (!InRange(sensor, 0.0f, kMaxRange)) return RangeRefusal("police", "the catch range", 0.0f, kMaxRange);
  // The interval may not be 0, unlike the two ranges above it.
  if (!(duration > 0.0f && duration <= kMaxSeconds))
    return RangeRefusal("police", "the catch interval (above 0)", 0.0f, kMaxSeconds);
  if (showRing != 0 && showRing != 1) return SwitchRefusal("police", "the ring switch");
  ConfigManager::PoliceStayProp = value;
  ConfigManager::PoliceStayRange = range;
  ConfigManager::PoliceSensorRange = sensor;
  ConfigManager::UsePoliceAreaEffect = showRing == 1;
  ConfigManager::PoliceSensorDuration = duration;
  return fmt::format("[新建生效]警察设置:  停留巡逻概率：{0}  巡逻范围：{1} 抓捕范围: {2} 抓捕频率:{3} /秒 显示圈: {4}",
                     Num(value), Num(range), Num(sensor), Num(duration), showRing);
}

std::string DebugLogCommand::SetDamageDestroyChildCDMax(float cd) {
  // The value is seconds per person lost, so a smaller one shrinks a group faster; 0 and NaN are
  // refused.
  if (!(cd > 0.0f && cd <= kMaxSeconds)) return RangeRefusal("weedspeed", "the interval (above 0)", 0.0f, kMaxSeconds);
  ConfigManager::DamageDestroyChildCDMax = cd;
  return {};
}

ENGINE_COMPONENT(DebugLogCommand);
