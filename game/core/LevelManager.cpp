/*
 * Runs one match from setup to result. Start makes the player's team; the GameReady event then
 * adds the rivals and the first pedestrians and starts the timers, relying on the team data and
 * start point left by the player's setup. From then on Update advances the clock, the cars and the
 * pedestrian batches while GameReady is set and isPaused is not. CompleteGame or FailGame closes
 * the match by clearing GameReady and pausing. Setup steps seed the shared random generator with
 * randomSeed and reset it when done, so their draws do not depend on what was drawn in between.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "game/core/AIInput.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIPopExtraTime.h"
#include "game/utils/MyRandom.h"
#include "game/world/PathManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;
using Point = PathManager::Point;

ENGINE_COMPONENT(LevelManager);

namespace {
constexpr float kMatchSeconds = 121.0f;
constexpr float kFirstBatchDelay = 3.0f;  // seconds from the start to the first pedestrian batch
constexpr float kFirstCarDelay = 1.0f;
constexpr float kStartFreeze = 1.0f;  // real seconds every agent stands still at the start
constexpr float kHalfTimeLeft = 60.0f;
constexpr float kFirstChildDelay = 0.5f;
constexpr int kMaxRegisteredPedestrians = 1400;
constexpr int kMaxTeams = 10;
constexpr float kSafeSpawnAfter = 5.0f;   // seconds of match time before spawns look at the ring
constexpr float kEdgeSpawnChance = 0.8f;  // draws above this spawn at the rim
constexpr int kMaxSeed = 999999999;       // seeds are drawn from 0 .. kMaxSeed - 1

// May return null after the warning, so callers test the result. The per-frame ticks ask
// AgentManager directly instead and skip their work silently.
AgentManager* Registry() {
  AgentManager* r = AgentManager::Instance();
  if (!r) Log::WarningOnce("level-no-agent-manager", "LevelManager: no AgentManager in the scene, no teams or people");
  return r;
}

PathManager* Paths() {
  PathManager* p = PathManager::Instance();
  if (!p) Log::WarningOnce("level-no-path-manager", "LevelManager: no PathManager in the scene, no spawn points");
  return p;
}

Vector3 Ground(const Vector3& p) { return Vector3(p.x, 0.0f, p.z); }

// A seeded pick with List's draw rule: no draw for a single entry.
int PickIndex(size_t size) { return size <= 1 ? 0 : MyRandom::Range(0, static_cast<int>(size)); }

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}
}  // namespace

void LevelManager::LockRandomSeed(int seed) {
  // Works before a level exists too: the seed waits in lockedSeed_ until Awake picks it up. A
  // level that is already running takes it at once, but what it has spawned stays as it is.
  LockSeed = true;
  lockedSeed_ = seed;
  if (LevelManager* current = Instance()) current->randomSeed = seed;
}

float LevelManager::leftTime() const { return std::clamp(timer.duration - timer.ElapseTime(), 0.0f, 999.0f); }

void LevelManager::Awake() {
  instance_ = this;
  if (!LockSeed)
    randomSeed = MyRandom::Range(0, kMaxSeed);
  else
    randomSeed = lockedSeed_;
  // Stored for a freshly drawn seed as well, so a later Awake that finds LockSeed set uses the
  // same seed again.
  lockedSeed_ = randomSeed;
  GameEnd = false;
}

void LevelManager::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::GameReady, this, &LevelManager::ReadyGame);
  GlobalEvent::Addlistener(GlobalEvents::OnUpgradeAbility, this, &LevelManager::UpdatePlayerFirstChild);
  GlobalEvent::Addlistener(GlobalEvents::OnSelectPlayerSkin, this, &LevelManager::UpdatePlayerSkin);
}

void LevelManager::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::GameReady, this, &LevelManager::ReadyGame);
  GlobalEvent::Removelistener(GlobalEvents::OnUpgradeAbility, this, &LevelManager::UpdatePlayerFirstChild);
  GlobalEvent::Removelistener(GlobalEvents::OnSelectPlayerSkin, this, &LevelManager::UpdatePlayerSkin);
}

void LevelManager::Start() { CreatePlayerTeam(); }

std::vector<std::string> LevelManager::LoadTeamNames() const {
  std::vector<std::string> names;
  auto text = Resources::LoadText(namesTextZH);
  if (!text) {
    Log::WarningOnce("level-no-names", "LevelManager: no team names at '" + namesTextZH + "', teams get numbers");
    return names;
  }
  size_t start = 0;
  // The bound includes size() so that the piece after the last comma is read; the step past the
  // end then stops the loop. "A, B,,C" yields A, B and C, because empty pieces are dropped after
  // trimming.
  while (start <= text->size()) {
    size_t comma = text->find(',', start);
    if (comma == std::string::npos) comma = text->size();
    std::string name = Trim(text->substr(start, comma - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = comma + 1;
  }
  return names;
}

void LevelManager::ReadyGame() {
  CreateEnemyTeams();
  GameReady = true;
  hasHalfTimePause = false;
  CreateStrangers(InitSpawnNpcAmount, true);
  timer.StartTimer(kMatchSeconds);
  autoGeneratorTimer.StartTimer(kFirstBatchDelay);
  autoCarGeneratorTimer.StartTimer(kFirstCarDelay);
  // This holds the agents without setting isPaused, so the match clock and the spawn timers
  // already run during the freeze. DelayResumeGame clears the flag again.
  if (AgentManager* registry = Registry()) registry->PauseAllMove = true;
  autoGeneratorPersonAroundPlayer = true;
  DelayResumeGame(kStartFreeze);
}

// The user's skin level may come from an old or damaged save; an unknown level wears the first.
static int SkinIdOfLevel(int skinLevel) {
  int skin = ConfigManager::GetSkin(skinLevel);
  if (skin >= 0) return skin;
  Log::Warning("LevelManager: unknown skin level {}, using level 0", skinLevel);
  // An empty skin list gives -1 even for level 0, so the result is raised to 0 to remain a
  // possible index.
  return std::max(ConfigManager::GetSkin(0), 0);
}

static Color SkinColor(const GameTemplateData& data, int skinId) {
  if (skinId >= 0 && skinId < static_cast<int>(data.skinColors.size())) return data.skinColors[skinId];
  Log::WarningOnce("level-no-skin-colour", "LevelManager: skin " + std::to_string(skinId) + " has no team colour");
  return Color(1, 1, 1, 1);
}

void LevelManager::CreatePlayerTeam() {
  AgentManager* registry = Registry();
  if (!registry) return;
  // Seeded after the early return, so that each path that sets the seed also reaches the reset at
  // the end.
  MyRandom::SetSeed(randomSeed);
  const Point* point = nullptr;
  if (PathManager* paths = Paths()) {
    std::vector<Point*> starts = paths->GetGeneratorPoints(nullptr, 0.0f);
    if (!starts.empty()) point = starts[PickIndex(starts.size())];
  }
  if (!point) Log::Warning("LevelManager: the road graph has no leader start, the player starts at the origin");

  const auto& save = GameSave::Data();
  const int skin = SkinIdOfLevel(save.userSkinIndex);
  auto team = std::make_shared<TeamData>();
  team->teamId = 0;
  team->name = save.userName;
  team->teamColor = SkinColor(registry->gameTemplateData, skin);
  team->skin = skin;
  team->rank = save.userRank;
  team->ability = {save.levelStartBigger, save.levelBuildingDamage, save.levelIncomeAddition};
  // The team is registered before its leader is made, because the leader is requested by team id
  // alone.
  registry->AddTeam(team);
  PlayerAgent* leader = registry->CreatePlayerTeam(0);

  StartRoutine(DelayedFirstChild());
  if (leader) leader->transform()->set_position(point ? Ground(point->position) : Vector3::zero);
  // CreateEnemyTeams passes this point on when it asks for the rivals' starts; -1 means there is
  // none to pass.
  _lastPlayerGeneratePoint = point ? point->id : -1;
  MyRandom::ResetSeed();
}

Routine LevelManager::DelayedFirstChild() {
  co_await WaitForSeconds{kFirstChildDelay};
  UpdatePlayerFirstChild();
}

void LevelManager::CreateEnemyTeams() {
  AgentManager* registry = Registry();
  PathManager* paths = Paths();
  if (!registry) return;
  // Starts the sequence afresh from the same seed, so the time spent in the menu has no influence
  // on the rivals.
  MyRandom::SetSeed(randomSeed);
  const GameTemplateData& data = registry->gameTemplateData;
  const Color playerColor = registry->playerTeamData ? registry->playerTeamData->teamColor : Color(0, 0, 0, 0);

  std::vector<Color> colors;
  // Collects the distinct colours a rival may wear. Index 0 is the pedestrian, and the police
  // colour's own entry and the player's colour are left out, so that teams can be told apart.
  for (int i = 1; i < static_cast<int>(data.skinColors.size()); ++i) {
    const Color& c = data.skinColors[i];
    if (i == data.policeSkinId || c == playerColor) continue;
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
  }

  std::vector<Point*> spawns;
  if (paths) {
    const Point* block = _lastPlayerGeneratePoint >= 0 ? paths->GetPoint(_lastPlayerGeneratePoint) : nullptr;
    spawns = paths->GetRndGeneratePoints(block, 0.0f);
  }
  // Rivals take the indices from 1 up to count - 1, so six starts give five rivals and ten or more
  // give nine. Without any start the lower bound of 1 makes the loop below do nothing.
  const int count = std::clamp(static_cast<int>(spawns.size()), 1, kMaxTeams);
  std::vector<std::string> names = LoadTeamNames();
  const int userRank = GameSave::Data().userRank;

  for (int i = 1; i < count; ++i) {
    auto team = std::make_shared<TeamData>();
    team->teamId = i;
    if (!names.empty()) {
      int k = PickIndex(names.size());
      team->name = names[k];
      // A used name leaves the list, so two teams share one only if the text repeats it. Colours
      // are handled the same way.
      names.erase(names.begin() + k);
    } else {
      Log::WarningOnce("level-names-short", "LevelManager: fewer team names than teams, the rest are numbered");
      team->name = "队伍" + std::to_string(i);
    }
    if (!colors.empty()) {
      int k = PickIndex(colors.size());
      team->teamColor = colors[k];
      colors.erase(colors.begin() + k);
    } else {
      Log::WarningOnce("level-colours-short", "LevelManager: fewer team colours than teams, colours repeat");
      team->teamColor = SkinColor(data, 1);
    }
    // Several skins can share a colour. The colour was chosen first, and the skin is now drawn
    // from those that wear it.
    std::vector<int> skins;
    for (int j = 1; j < static_cast<int>(data.skinColors.size()); ++j)
      if (data.skinColors[j] == team->teamColor) skins.push_back(j);
    team->skin = MyRandom::List(skins);
    // Rivals are ranked within about three levels of the user and inside 0 to 99. For a user at
    // rank 1, a draw of -2.6 is clamped to 0, and a draw of 1.7 gives 2.7, rounded to 3.
    float r = MyRandom::Range(-3.0f, 3.0f);
    team->rank = static_cast<int>(std::nearbyint(std::clamp(static_cast<float>(userRank) + r, 0.0f, 99.0f)));
    registry->AddTeam(team);
    if (PlayerAgent* leader = registry->CreatePlayerTeam(i)) {
      leader->transform()->set_position(Ground(spawns[i]->position));
      // The biggest threats may grow without bound; the later, weaker teams stop recruiting
      // off screen once they are a fair size.
      leader->amountMax = i <= 2 ? 9999 : i <= 5 ? 200 : 50;
      if (AIInput* ai = leader->GetComponent<AIInput>())
        ai->SetAILevel(i <= 2   ? AIInput::Difficult::HARD
                       : i <= 5 ? AIInput::Difficult::NORMAL
                                : AIInput::Difficult::EASY);
    }
  }

  // One pedestrian at every start and every crossing, so the streets are never empty.
  for (const Point* p : spawns) SpawnRoadPedestrian(p->id);
  // The child index doubles as the point id here, so the crossings need the ids from 0 upwards in
  // the order of their markers.
  if (paths && paths->crossPointRoot.get())
    for (int id = 0; id < paths->crossPointRoot->childCount(); ++id) SpawnRoadPedestrian(id);
  MyRandom::ResetSeed();
}

// Places one walker at a random edge position of the point. It draws from the generator as it
// stands, so inside CreateEnemyTeams its picks belong to the seeded sequence.
void LevelManager::SpawnRoadPedestrian(int pathId) {
  AgentManager* registry = AgentManager::Instance();
  PathManager* paths = PathManager::Instance();
  if (!registry || !paths) return;
  std::vector<Vector3> edges = paths->GetPointEdgePositions(pathId);
  if (edges.empty()) return;
  Vector3 at = MyRandom::List(edges);
  if (NpcAgent* npc = registry->CreateNpc()) {
    npc->transform()->set_position(at);
    npc->isMoveFromRoad = true;
  }
}

void LevelManager::CreateStrangers(int count, bool useSeedRandom) {
  AgentManager* registry = Registry();
  PathManager* paths = Paths();
  if (!registry || !paths || count <= 0) return;
  if (useSeedRandom) MyRandom::SetSeed(randomSeed);
  std::vector<Point>& points = paths->GetPointsList();
  std::vector<int> candidates;
  candidates.reserve(points.size());
  // A failed attempt raises the bound by one, which grants a replacement try. With a count of 4,
  // four failures are made up for and the fifth lifts the bound to 9, past twice the count, and
  // ends the loop. This keeps a map with no usable points from looping forever.
  int bound = count;
  for (int i = 0; i < bound; ++i) {
    candidates.clear();
    // Later in the match a point must lie inside the safe area. Before that, one draw decides
    // between rim and inner points: 0.85 selects the rim, 0.3 the inner ones.
    if (timer.ElapseTime() >= kSafeSpawnAfter) {
      for (const Point& p : points)
        if (p.allowNpcSpawner && CheckSafeInArea(p.position, 0.0f)) candidates.push_back(p.id);
    } else {
      const bool edge = MyRandom::Range(0.0f, 1.0f) > kEdgeSpawnChance;
      for (const Point& p : points)
        if (p.allowNpcSpawner && p.isEdgePoint == edge) candidates.push_back(p.id);
    }
    const int pathId = MyRandom::List(candidates);
    // The pick is looked up and its flag tested again, because the candidate list may have been
    // empty. A point that fails here counts as a failed attempt instead of placing someone where
    // spawning is not allowed.
    const Point* p = paths->GetPoint(pathId);
    std::vector<Vector3> edges =
        p && p->allowNpcSpawner ? paths->GetPointEdgePositions(pathId) : std::vector<Vector3>{};
    NpcAgent* npc = edges.empty() ? nullptr : registry->CreateNpc();
    if (npc) {
      npc->transform()->set_position(MyRandom::List(edges));
      npc->isMoveFromRoad = true;
    } else if (++bound > 2 * count) {
      break;
    }
  }
  if (useSeedRandom) MyRandom::ResetSeed();
}

void LevelManager::UpdatePlayerSkin(int indexSlot) {
  AgentManager* registry = Registry();
  if (!registry || !registry->playerTeamData) return;
  const int skin = ConfigManager::GetSkin(indexSlot);
  if (skin < 0) {
    Log::Warning("LevelManager: unknown skin level {}, the player's skin stays", indexSlot);
    return;
  }
  // The team data changes first and does so even without a leader. With one, the leader's model
  // and those of the followers under its child root are then swapped to match.
  registry->playerTeamData->skin = skin;
  registry->playerTeamData->teamColor = SkinColor(registry->gameTemplateData, skin);
  PlayerAgent* leader = registry->playerLeader.get();
  if (!leader) return;
  registry->ChangeAgentModel(leader->agentModel.get(), skin);
  if (Transform* root = leader->childRoot.get())
    for (Transform* child : root->children())
      if (auto* npc = child->gameObject()->GetComponent<NpcAgent>())
        registry->ChangeAgentModel(npc->agentModel.get(), skin);
}

void LevelManager::UpdatePlayerFirstChild() {
  AgentManager* registry = Registry();
  PlayerAgent* leader = registry ? registry->playerLeader.get() : nullptr;
  if (!leader) return;
  // Tops the crowd up to the bonus for the saved upgrade level, with 1 added for the leader. At
  // level 3 the bonus is 2, so an amount of 1 gives n = 2. A crowd already that large gives zero
  // or less and is left alone, which lets both the start delay and later upgrades call this.
  int n = ConfigManager::GetStartBiggerAmount(GameSave::Data().levelStartBigger) + 1 - leader->amount;
  if (n > 0) registry->CreateFollowersToLeader(leader, n, false, false);
}

void LevelManager::PauseGame() {
  isPaused = true;
  if (AgentManager* registry = AgentManager::Instance()) registry->PauseAllMove = true;
}

void LevelManager::ResumeGame() {
  isPaused = false;
  if (AgentManager* registry = AgentManager::Instance()) registry->PauseAllMove = false;
}

void LevelManager::DelayResumeGame(float duration) { StartRoutine(DelayedResume(duration)); }

Routine LevelManager::DelayedResume(float seconds) {
  // Waits in real time, so the resume comes even if game time is slowed or stopped.
  co_await WaitForSecondsRealtime{seconds};
  ResumeGame();
}

void LevelManager::Update() {
  if (!GameReady || isPaused) return;
  // A frame that began running runs whole: the car and pedestrian timers tick even when the
  // clock pauses or ends the match in it, so their periods never lose that frame.
  TickClock();
  TickCars();
  TickPedestrians();
}

void LevelManager::TickClock() {
  // Once the clock has run out it is not ticked again, so waiting for an answer to the extra-time
  // offer does not end the match a second time.
  if (timer.IsFinshed()) return;
  timer.Tick(Time::deltaTime);
  if (!hasHalfTimePause && leftTime() <= kHalfTimeLeft) {
    // Set before the pause is requested, so half time happens once, even without a GameManager.
    // With 121 seconds on the clock it comes after 61.
    hasHalfTimePause = true;
    if (GameManager* gm = GameManager::Instance())
      gm->PauseGame();
    else
      Log::WarningOnce("level-no-flow", "LevelManager: no GameManager, the match runs on through half time");
  }
  if (timer.OnFinished()) CompleteGame();
}

void LevelManager::TickCars() {
  autoCarGeneratorTimer.Tick(Time::deltaTime);
  if (!autoCarGeneratorTimer.OnFinished()) return;
  // Restarted before the checks below, so a missing road marker or registry costs one car and the
  // next try comes a full period later.
  autoCarGeneratorTimer.StartTimer(ConfigManager::GeneratorCarDuration);
  PathManager* paths = PathManager::Instance();
  AgentManager* registry = AgentManager::Instance();
  Transform* marker = paths ? paths->GetRndCarPoint() : nullptr;
  if (!marker || !registry) return;
  Vector3 heading = marker->forward();
  // Half the cars or so drive against the marker's direction, which serves both ways with one
  // marker.
  if (MyRandom::Bool()) heading = -heading;
  registry->CreateCar(marker->position(), heading);
}

void LevelManager::TickPedestrians() {
  if (!autoGeneratorPersonAroundPlayer) return;
  autoGeneratorTimer.Tick(Time::deltaTime);
  if (!autoGeneratorTimer.OnFinished()) return;
  // Restarted before the limits are tested, so a full city skips this batch and is looked at again
  // after the next interval.
  autoGeneratorTimer.StartTimer(ConfigManager::PerGeneratorDuration);
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  const int walking = static_cast<int>(registry->walkNpcList.size());
  if (walking > MaxSpawnNpcAmount || registry->hasSpawnNpcCount > kMaxRegisteredPedestrians) return;
  const float left = leftTime();
  // Picks the batch limit by the time left: 75 seconds fall in phase 1 and 45 in phase 2, which by
  // default allow 2 and 6 people. A list shortened by a developer command falls back to 1.
  const size_t phase = left >= 90.0f ? 0 : left >= 60.0f ? 1 : left >= 30.0f ? 2 : 3;
  const auto& limits = ConfigManager::PerGeneratorCountArr;
  const int limit = phase < limits.size() ? limits[phase] : 1;
  // The free places cap the batch: with 3 left and a limit of 4, three are made. At exactly the
  // maximum one more still comes. The limit is raised to at least 1 because std::clamp needs its
  // upper bound not to lie below its lower one.
  CreateStrangers(std::clamp(MaxSpawnNpcAmount - walking, 1, std::max(limit, 1)), false);
}

// Ends the match in up to two passes. The first opens the extra-time offer and returns with the
// match still open; declining sets hasRebirth and calls this again, which then goes on to the
// closing steps. If hasRebirth is already set, no offer is made.
void LevelManager::CompleteGame() {
  if (!hasRebirth) {
    // The callback can outlive the level, so it holds a reference it can test instead of a bare
    // pointer.
    Ref<LevelManager> self(this);
    auto onDeclined = [self]() {
      LevelManager* level = self.get();
      if (!level || !level->GameReady) return;  // the scene moved on, or the match already ended
      level->hasRebirth = true;
      level->GameEnd = true;
      level->CompleteGame();
    };
    if (OpenExtraTimeOffer(onDeclined)) return;
    // Waiting for a window that never opened would leave the match running forever: an offer
    // that cannot be shown counts as declined.
    Log::Warning("LevelManager: the extra-time offer could not be opened, the match ends");
    hasRebirth = true;
    GameEnd = true;
  }
  GlobalEvent::Dispatcher(GlobalEvents::GameComplete);
  GameEnd = true;
  autoGeneratorPersonAroundPlayer = false;
  // Stops Update from ticking, and also makes a late answer to the offer return without closing
  // the match twice.
  GameReady = false;
  PauseGame();
}

// Returns false when there is no UI manager or it has no such window. The callback has not been
// moved away then and will not run, so the caller must finish the match itself.
bool LevelManager::OpenExtraTimeOffer(std::function<void()> onDeclined) {
  UIManager* ui = UIManager::Instance();
  UIPopExtraTime* offer = ui ? ui->GetWindow<UIPopExtraTime>() : nullptr;
  if (!offer) return false;
  offer->Init(std::move(onDeclined));
  return true;
}

// Closes the match at once when the player is knocked out, without the extra-time offer. Listeners
// receive the id of the team responsible; the flags end up as after CompleteGame, except that
// hasRebirth is not touched.
void LevelManager::FailGame(int killByTeamId) {
  GlobalEvent::Dispatcher(GlobalEvents::GameFailed, killByTeamId);
  GameEnd = true;
  autoGeneratorPersonAroundPlayer = false;
  GameReady = false;
  PauseGame();
}
