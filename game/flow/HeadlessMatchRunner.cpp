#include "game/flow/HeadlessMatchRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/Core.h"
#include "game/autoplay/WindowPilot.h"
#include "game/core/AgentManager.h"
#include "game/core/IAgent.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGameDieOut.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/ui/screens/UIPopExtraTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using namespace QorEvents;

namespace {

// The game's time-seeded draws (fresh seeds after each seeded set-up, the match seed when it is not
// locked) must repeat between runs; the wall clock never does.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Simulated seconds the end windows get to bring the game home before the runner resets it itself
// (a run without the automatic player has nobody to press their buttons).
constexpr double kEndWindowSeconds = 30.0;

// Seconds the home screen gets to be started from (a rank-up on the way first) before an
// autostarted run gives up: a scene without a working start button would wait for ever.
constexpr double kStartSeconds = 60.0;

double Rounded(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

const char* AgentTypeName(AgentType t) {
  switch (t) {
    case AgentType::Leader: return "Leader";
    case AgentType::Follow: return "Follow";
    case AgentType::Wondering: return "Wondering";
  }
  return "Unknown";
}

OrderedJson Vec(const Vector3& v) { return OrderedJson::array({v.x, v.y, v.z}); }

void CollectAgents(Transform* t, OrderedJson& out) {
  GameObject* go = t->gameObject();
  for (const auto& c : go->components()) {
    auto* agent = dynamic_cast<IAgent*>(c.get());
    if (!agent || go->isDestroying()) continue;
    out.push_back({{"kind", c->type() ? c->type()->name : std::string("?")},
                   {"type", AgentTypeName(agent->agentType())},
                   {"team", agent->teamId()},
                   {"position", Vec(t->position())}});
  }
  for (int i = 0; i < t->childCount(); ++i) CollectAgents(t->GetChild(i), out);
}

const char* DangerStateName(DangerState s) {
  switch (s) {
    case DangerState::Wait: return "Wait";
    case DangerState::Start: return "Start";
    case DangerState::Danger: return "Danger";
    case DangerState::End: return "End";
  }
  return "Unknown";
}

// A float as its shortest decimal form (0.65, not 0.6499999761581421), so the dump reads like the table.
double Tidy(float f) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, f).ptr;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

// Where the ring stands now, and its whole schedule with the circles each stage works towards.
void AddRingState(const WeedRingManager& ring, OrderedJson& out) {
  out["timeConfigIndex"] = ring.timeConfigIndex;
  out["dangerState"] = DangerStateName(ring.dangerState);
  out["curSafePoint"] = Vec(ring.curSafePoint);
  out["curSafeDiameter"] = Tidy(ring.curSafeDiameter);
  out["curDamagePoint"] = Vec(ring.curDamagePoint);
  out["curDamageDiameter"] = Tidy(ring.curDamageDiameter);
  out["damageAreaProgress"] = Tidy(ring.damageAreaProgress);
  out["curGeneratePoliceRatio"] = Tidy(ring.curGeneratePoliceRatio);
  OrderedJson stages = OrderedJson::array();
  for (size_t i = 0; i < WeedRingManager::TimeConfig.size(); ++i) {
    const std::vector<float>& row = WeedRingManager::TimeConfig[i];
    if (row.size() < WeedRingManager::kStageColumns) continue;  // the ring skips such rows too
    stages.push_back({{"stage", i},
                      {"w", Tidy(row[0])},
                      {"s", Tidy(row[1])},
                      {"e", Tidy(row[2])},
                      {"max", Tidy(row[3])},
                      {"min", Tidy(row[4])},
                      {"ratio", Tidy(row[5])},
                      {"boundaryDiameterFrom", Tidy(ring.DiameterAt(row[3]))},
                      {"boundaryDiameterTo", Tidy(ring.DiameterAt(row[4]))},
                      {"safeCircleDiameter", Tidy(ring.DiameterAt(row[4]))}});
  }
  out["stages"] = std::move(stages);
}

// The safe ring is described by its own fields, whatever they are, so the dump follows it as it grows.
OrderedJson Ring() {
  const ComponentType* ringType = TypeRegistry::Find("WeedRingManager");
  Engine* e = Engine::Get();
  if (!ringType || !ringType->write || !e) return nullptr;
  for (Transform* root : e->Roots(e->activeSceneHandle())) {
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      for (const auto& c : t->gameObject()->components())
        if (c->type() == ringType) {
          OrderedJson fields = OrderedJson::object();
          JsonWriteVisitor writer(fields, [](Object* o) { return o ? o->name() : std::string(); });
          ringType->write(*c, writer);
          AddRingState(*static_cast<const WeedRingManager*>(c.get()), fields);
          return fields;
        }
      for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
  }
  return nullptr;
}

OrderedJson Team(const TeamData& t) {
  return {{"teamId", t.teamId},         {"name", t.name},           {"skin", t.skin},      {"rank", t.rank},
          {"childCount", t.childCount}, {"killCount", t.killCount}, {"isDeath", t.isDeath}};
}

}  // namespace

HeadlessMatchRunner::HeadlessMatchRunner(HeadlessMatchOptions options,
                                         std::function<void(const std::string&)> printLine)
    : options_(std::move(options)), printLine_(std::move(printLine)) {
  Listen();
}

HeadlessMatchRunner::~HeadlessMatchRunner() { StopListening(); }

void HeadlessMatchRunner::BeforeFirstScene() {
  if (options_.seed) LevelManager::LockRandomSeed(*options_.seed);
  if (!options_.repeatableTimeSeeds) return;
  // The generator is made once per process, on first use, and takes a seed draw then: made here,
  // before the source is set, a run's draws are the same whether it is the process's first or not.
  QorUtils::MyRandom::ResetSeed();
  auto draws = std::make_shared<uint32_t>(0);
  auto origin = std::make_shared<uint64_t>(0);
  const uint64_t engineSeed = options_.engineSeed;
  QorUtils::MyRandom::SetTimeSeedSource([draws, origin, engineSeed] {
    // Several resets in one frame must still differ, hence the draw counter.
    uint64_t frame = Time::frameCount - *origin;
    uint64_t mixed = SplitMix(engineSeed ^ SplitMix(frame ^ (static_cast<uint64_t>(++*draws) << 40)));
    return static_cast<int>(mixed & 0x7fffffffu);
  });
  QorUtils::MyRandom::ResetSeed();  // the generator may have been made from the clock already
  // Every later load starts the way a new process starts its first: the game clock at zero, the
  // engine's random source freshly seeded, the time seeds counted from this frame, one reset draw.
  auto loads = std::make_shared<int>(0);
  SceneManager::AddSceneLoading([draws, origin, loads, engineSeed](const std::string&) {
    if ((*loads)++ == 0) return;
    if (Engine* e = Engine::Get()) e->RestartGameClock();
    Random::InitState(engineSeed);
    *draws = 0;
    *origin = Time::frameCount;
    QorUtils::MyRandom::ResetSeed();
  });
}

void HeadlessMatchRunner::Listen() {
  GlobalEvent::Addlistener(GlobalEvents::GameComplete, GlobalDelegate<>(this, [this] {
                             if (phase_ != Phase::Running || ended_) return;
                             ended_ = true;
                             result_ = "complete";
                           }));
  GlobalEvent::Addlistener(GlobalEvents::GameFailed, GlobalDelegate<int>(this, [this](int by) {
                             if (phase_ != Phase::Running || ended_) return;
                             ended_ = true;
                             result_ = "failed";
                             killedBy_ = by;
                           }));
}

void HeadlessMatchRunner::StopListening() {
  GlobalEvent::Removelistener(GlobalEvents::GameComplete, GlobalDelegate<>(this, {}));
  GlobalEvent::Removelistener(GlobalEvents::GameFailed, GlobalDelegate<int>(this, {}));
}

void HeadlessMatchRunner::Fail(const std::string& why) {
  Log::Error("headless matches: {}", why);
  status_ = 1;
  phase_ = Phase::Done;
}

void HeadlessMatchRunner::AfterFrame() {
  if (phase_ == Phase::Done) return;
  GameManager* gm = GameManager::Instance();
  const bool newScene = gm && gm != scene_.get();
  switch (phase_) {
    case Phase::WaitScene:
      if (newScene) {
        scene_ = gm;
        framesInScene_ = 0;
        return;
      }
      if (!scene_) {
        // A developer scene has no matches: it runs until --quit-after or a capture ends it.
        if (options_.matches > 0 || options_.autostart) Fail("the scene has no GameManager, so no match can start");
        return;
      }
      // One whole frame in the scene: its components have started and the home screen is up.
      if (++framesInScene_ >= 1) OnSceneReady();
      return;
    case Phase::WaitStart:
      if (LevelManager* level = LevelManager::Instance(); level && level->GameReady) {
        BeginMatch();
      } else if (options_.autostart && Time::unscaledTime - waitStartedAt_ > kStartSeconds) {
        Fail("nobody could press start on the home screen within " + std::to_string(static_cast<int>(kStartSeconds)) +
             " seconds");
      }
      return;
    case Phase::Running:
      tally_.Sample();
      if (const UIManager* ui = UIManager::Instance(); ui && ui->FindOpenWindow<UIPopExtraTime>())
        extraTimeOffered_ = true;
      if (ended_) {
        EndMatch();
      } else if (Time::time - simStart_ > options_.matchTimeLimit) {
        Fail("match " + std::to_string(lines_.size() + 1) + " did not end within " +
             std::to_string(static_cast<int>(options_.matchTimeLimit)) + " simulated seconds");
      }
      return;
    case Phase::WaitReload:
      if (newScene) {
        // The reload ran at the end of this frame, as a first load runs before the first frame: the
        // scene is first seen after the next one, exactly as in a new process.
        scene_ = nullptr;
        phase_ = static_cast<int>(lines_.size()) >= options_.matches ? Phase::Done : Phase::WaitScene;
      } else if (!resetByRunner_ && Time::time - waitStartedAt_ > kEndWindowSeconds) {
        resetByRunner_ = true;
        waitStartedAt_ = Time::time;
        Log::Info("headless matches: nobody closed the end window; the runner resets the game");
        if (GameManager* reset = scene_.get()) reset->ResetGame();
      } else if (resetByRunner_ && Time::time - waitStartedAt_ > 10.0) {
        Fail("the scene was not reloaded after ResetGame");
      }
      return;
    case Phase::Done: return;
  }
}

void HeadlessMatchRunner::OnSceneReady() {
  if (!LevelManager::Instance() || !AgentManager::Instance()) {
    Fail("the scene has no LevelManager or AgentManager, so no match can be played");
    return;
  }
  if (options_.matches <= 0 && !options_.autostart) {
    phase_ = Phase::Done;
    return;
  }
  // With autostart the automatic player's pilot clicks the home screen's start, as a player would.
  if (options_.autostart) WindowPilot::EnsureStarter();
  phase_ = Phase::WaitStart;
  waitStartedAt_ = Time::unscaledTime;
}

void HeadlessMatchRunner::BeginMatch() {
  phase_ = Phase::Running;
  ended_ = false;
  result_.clear();
  killedBy_.reset();
  tally_.Begin();
  extraTimeOffered_ = false;
  goldAtStart_ = GameSave::Data().gold;
  expAddAtStart_ = GameSave::Data().expAdd;
  simStart_ = Time::time;
  wallStart_ = std::chrono::steady_clock::now();
}

OrderedJson HeadlessMatchRunner::MatchLine() {
  LevelManager* level = LevelManager::Instance();
  AgentManager* registry = AgentManager::Instance();
  OrderedJson teams = OrderedJson::array();
  // The final ranking, as the result screen shows it.
  if (registry) registry->SortTeamOrder();
  int leadersEaten = 0;
  if (registry)
    for (const auto& t : registry->teams)
      if (t) {
        OrderedJson team = Team(*t);
        team["peakChildCount"] = tally_.peakOf(t->teamId);
        teams.push_back(std::move(team));
        leadersEaten += t->killCount;
      }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  OrderedJson line;
  line["match"] = static_cast<int>(lines_.size()) + 1;
  line["seed"] = level ? level->randomSeed : 0;
  line["result"] = result_;
  line["killedBy"] = killedBy_ ? OrderedJson(*killedBy_) : OrderedJson(nullptr);
  line["simSeconds"] = Rounded(Time::time - simStart_);
  line["wallSeconds"] = Rounded(wall);
  line["teams"] = std::move(teams);
  line["pedestriansRegistered"] = registry ? registry->hasSpawnNpcCount : 0;
  line["carsCreated"] = registry ? registry->hasSpawnCarCount : 0;
  line["policeCreated"] = registry ? registry->hasSpawnPoliceCount : 0;
  line["policeCatches"] = tally_.policeCatches();
  line["followersTaken"] = tally_.followersTaken();
  line["leadersEaten"] = leadersEaten;
  line["buildingsDemolished"] = tally_.buildingsDemolished();
  line["carsBroken"] = tally_.carsBroken();
  const GameSave::SaveData& save = GameSave::Data();
  line["coins"] = save.gold - goldAtStart_;
  line["expAdd"] = save.expAdd - expAddAtStart_;
  int place = 0;
  if (registry)
    place = result_ == "failed" ? UIGameDieOut::PlaceOf(registry->teams) : UIGameResult::PlaceOf(registry->teams) + 1;
  line["place"] = place;
  // The offer's one clock restart is its only trace once the window has gone.
  const bool taken = extraTimeOffered_ && level && level->timer.duration == UIPopExtraTime::kExtraSeconds;
  line["extraTime"] = !extraTimeOffered_ ? "none" : taken ? "taken" : "declined";
  return line;
}

void HeadlessMatchRunner::EndMatch() {
  OrderedJson line = MatchLine();
  lines_.push_back(line);
  if (printLine_) printLine_(line.dump());
  const bool last = options_.matches <= 0 || static_cast<int>(lines_.size()) >= options_.matches;
  if (last) dump_ = StateDump();  // the last match as it ended, before the reload clears it
  if (options_.matches <= 0) {
    phase_ = Phase::Done;  // one autostarted match, no reset asked
    return;
  }
  if (!scene_.get()) {
    Fail("the GameManager went away before the match could be reset");
    return;
  }
  // The end windows bring the game home (ResetGame); the runner waits for the reload. The next
  // scene's start is pressed once that scene is ready, as in a new process: a pilot still asked to
  // start would press it a frame earlier.
  if (WindowPilot* pilot = WindowPilot::Find()) pilot->pressStart = false;
  resetByRunner_ = false;
  phase_ = Phase::WaitReload;
  waitStartedAt_ = Time::time;
}

OrderedJson HeadlessMatchRunner::StateDump() {
  OrderedJson out;
  AgentManager* registry = AgentManager::Instance();
  OrderedJson teams = OrderedJson::array();
  // The final ranking, as the result screen shows it.
  if (registry) registry->SortTeamOrder();
  if (registry)
    for (const auto& t : registry->teams)
      if (t) {
        OrderedJson team = Team(*t);
        team["teamColor"] = OrderedJson::array({t->teamColor.r, t->teamColor.g, t->teamColor.b, t->teamColor.a});
        team["ability"] = t->ability;
        teams.push_back(std::move(team));
      }
  out["teams"] = std::move(teams);
  OrderedJson agents = OrderedJson::array();
  if (Engine* e = Engine::Get())
    for (Transform* root : e->Roots(e->activeSceneHandle())) CollectAgents(root, agents);
  out["agents"] = std::move(agents);
  out["ring"] = Ring();
  out["save"] = OrderedJson::parse(GameSave::Data().ToJson(), nullptr, false);
  return out;
}

bool HeadlessMatchRunner::WriteDump() const {
  if (options_.dumpStatePath.empty()) return true;
  OrderedJson dump = dump_ ? *dump_ : StateDump();
  std::ofstream file(options_.dumpStatePath, std::ios::trunc);
  file << dump.dump(2) << "\n";
  file.close();
  if (!file) {
    Log::Error("could not write the state dump to {}", options_.dumpStatePath);
    return false;
  }
  return true;
}

OrderedJson HeadlessMatchRunner::Reproducible(const OrderedJson& line) {
  OrderedJson copy = line;
  copy.erase("wallSeconds");
  return copy;
}
