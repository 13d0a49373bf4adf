/*
 * Keeps the lists of teams, leaders, pedestrians and police, and builds agents and cars from the
 * templates loaded in Awake. Leaders, pedestrians, police and cars are cloned and checked for
 * their component; a clone without it is destroyed and null is returned. Followers are instead
 * handed to their leader's AddNpc. Teams have to be added before their leaders, because AddLeader
 * looks the team data up by id. SortTeamOrder ranks the teams and sets firstLeader, which
 * LateUpdate uses to place the crown.
 */
#include "game/core/AgentManager.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/PoliceAgent.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/VibrationController.h"
#include "game/utils/MyRandom.h"
#include "game/world/Car.h"
#include "game/world/EffectManager.h"
#include "game/world/MatchSounds.h"
#include "game/world/PathManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(AgentManager);

namespace {
// Team ids 0 to 9 have cached layers and masks; the getters check this range before they index the
// caches.
constexpr int kTeamSlots = 10;
constexpr float kLeaderSensorRange = 4.0f;      // metres
constexpr float kPedestrianSensorRange = 2.0f;  // metres
constexpr float kFollowerSearchRadius = 50.0f;  // metres around a candidate place
constexpr int kMaxStayingPolice = 3;            // more than this near one point: the next one patrols

// Removes the first reference to the item and keeps the order of the rest; an item that is not
// listed changes nothing.
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r == item; });
  if (it != list.end()) list.erase(it);
}

Transform* Root(const Ref<Transform>& root) { return root.get(); }
}  // namespace

void AgentManager::Awake() {
  instance_ = this;
  FillLayerMaskCaches();
  gameTemplateData = GameTemplateData::Load(gameTemplateDataPath);
}

void AgentManager::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnRefreshPlayerTeamData, this, &AgentManager::UpdatePlayerTeamData);
}

void AgentManager::OnDisable() {
  // Names the same event, object and method as OnEnable, so the pair keeps the listener registered
  // only while this component is enabled.
  GlobalEvent::Removelistener(GlobalEvents::OnRefreshPlayerTeamData, this, &AgentManager::UpdatePlayerTeamData);
}

void AgentManager::Start() {
  PathManager* paths = PathManager::Instance();
  if (!paths)
    Log::WarningOnce("agent-manager-no-paths", "AgentManager: no PathManager in the scene, police keep no posts");
  // One counter per road point, indexed by point id in CreatePolice. Without paths the list is
  // empty, each id fails the bounds check there, and no posts are counted.
  _cacheSaveStayPoliceAmount.assign(paths ? paths->pointMax() : 0, 0);
}

// Sensors ask every step; looking layers up by name each time would cost more than the query.
void AgentManager::FillLayerMaskCaches() {
  std::vector<std::string> police;
  for (int i = 0; i < kTeamSlots; ++i) {
    const std::string team = "team" + std::to_string(i);
    _tempStrList = {team, "Wall", "Building", "Default", "Push", "Area"};
    uint32_t own = LayerMask::GetMask(_tempStrList);
    uint32_t npc = LayerMask::GetMask({"Npc"});
    // The masks are inverted: the list names what a sensor must not see. For team 3 that is its
    // own layer and the scenery, so the other teams and the Npc layer remain; the second mask
    // hides Npc as well.
    _cacheLayerMaskList[i] = static_cast<int>(~own);
    _cacheLayerMaskListExceptNpc[i] = static_cast<int>(~(own | npc));
    _cacheTeamLayer[i] = Layers::NameToLayer(team);
    police.push_back(team);
  }
  police.push_back("Player");
  // Unlike the team masks this one is not inverted: police sense just the ten team layers and
  // Player.
  _cachePoliceLayerMask = static_cast<int>(LayerMask::GetMask(police));
  _cacheObstacleLayerMask = static_cast<int>(LayerMask::GetMask({"Building", "Wall"}));
  _tempStrList.clear();
}

void AgentManager::AddTeam(std::shared_ptr<TeamData> teamData) {
  if (!teamData) return;
  // Copied before the move below empties the pointer. A team with id 0 becomes the player's even
  // if it is already listed, while the list itself takes no duplicates.
  if (teamData->teamId == 0) playerTeamData = teamData;
  if (std::find(teams.begin(), teams.end(), teamData) == teams.end()) teams.push_back(std::move(teamData));
}

std::shared_ptr<TeamData> AgentManager::FindTeam(int teamId) const {
  for (auto& t : teams)
    if (t->teamId == teamId) return t;
  return nullptr;
}

void AgentManager::UpdatePlayerTeamData() {
  if (!playerTeamData) return;
  // Copies the saved profile into the shared team data, so all holders of the pointer see the new
  // name, rank and abilities. Before team 0 is added there is nothing to fill.
  const auto& save = GameSave::Data();
  playerTeamData->name = save.userName;
  playerTeamData->rank = save.userRank;
  playerTeamData->ability = {save.levelStartBigger, save.levelBuildingDamage, save.levelIncomeAddition};
}

void AgentManager::AddLeader(PlayerAgent* leader) {
  if (!leader) return;
  // Listeners run before the leader is listed and before its teamData is assigned here, so they
  // cannot rely on either.
  GlobalEvent::Dispatcher(GlobalEvents::OnLeaderJoin, leader);
  leaderList.emplace_back(leader);
  // Null when no team with this id has been added yet.
  leader->teamData = FindTeam(leader->teamId());
  if (leader->teamId() == 0) playerLeader = leader;
}

void AgentManager::RemoveLeader(PlayerAgent* leader) {
  if (!leader) return;
  // Sent while the leader is still listed, so listeners can still find it in leaderList.
  GlobalEvent::Dispatcher(GlobalEvents::OnLeaderQuit, leader);
  EraseRef(leaderList, leader);
  if (leader->teamId() == 0) playerLeader = nullptr;
}

void AgentManager::AddNpc(NpcAgent* npc) {
  if (!npc) return;
  // A pedestrian already in the list is neither added nor counted twice. RemoveNpc does not lower
  // the counter, so it tells how many were added, not how many are walking.
  if (std::any_of(walkNpcList.begin(), walkNpcList.end(), [&](const Ref<NpcAgent>& r) { return r == npc; })) return;
  walkNpcList.emplace_back(npc);
  ++hasSpawnNpcCount;
}

void AgentManager::RemoveNpc(NpcAgent* npc) { EraseRef(walkNpcList, npc); }

void AgentManager::RemovePolice(PoliceAgent* police) { EraseRef(policeList, police); }

int AgentManager::GetTeamLayerMask(int teamId, bool exceptNpc) const {
  // For an id outside the slots the mask is 0, which matches no layer, so a query with it finds
  // nothing.
  if (teamId < 0 || teamId >= kTeamSlots) return 0;
  return exceptNpc ? _cacheLayerMaskListExceptNpc[teamId] : _cacheLayerMaskList[teamId];
}

int AgentManager::GetTeamLayer(int teamId) const {
  // Outside the cached slots the layer is looked up by name, which is slower but needs no slot.
  if (teamId < 0 || teamId >= kTeamSlots) return Layers::NameToLayer("team" + std::to_string(teamId));
  return _cacheTeamLayer[teamId];
}

PlayerAgent* AgentManager::CreatePlayerTeam(int teamId) {
  std::shared_ptr<TeamData> team = FindTeam(teamId);
  // Team 0 is the player and has its own template; the other ids share the enemy one.
  const GameObject* tpl = teamId == 0 ? gameTemplateData.playerTemplate.get() : gameTemplateData.enemyTemplate.get();
  if (!tpl) {
    Log::WarningOnce(teamId == 0 ? "no-player-template" : "no-enemy-template",
                     std::string("AgentManager: no ") + (teamId == 0 ? "playerTemplate" : "enemyTemplate") +
                         ", the team has no leader");
    return nullptr;
  }
  GameObject* go = InstantiateObject(tpl, Root(playerRoot));
  auto* leader = go->GetComponent<PlayerAgent>();
  if (!leader) {
    Log::WarningOnce("leader-template-no-agent", "AgentManager: the leader template carries no PlayerAgent");
    // The clone is already in the scene at this point, so it has to be destroyed before giving up.
    Object::Destroy(go);
    return nullptr;
  }
  // A team that has not been added falls back to skin 0, and its object keeps the name the clone
  // came with.
  leader->Init(teamId, gameTemplateData.GetModelTemplate(team ? team->skin : 0), GameSave::Data().userName);
  if (team) go->set_name(team->name);
  leader->speed = teamId == 0 ? ConfigManager::PlayerSpeed : ConfigManager::EnemySpeed;
  leader->sensorRange = kLeaderSensorRange;
  return leader;
}

NpcAgent* AgentManager::CreateNpc() {
  const GameObject* tpl = gameTemplateData.followerTemplate.get();
  if (!tpl) {
    Log::WarningOnce("no-follower-template", "AgentManager: no followerTemplate, no pedestrians can be made");
    return nullptr;
  }
  GameObject* go = InstantiateObject(tpl, Root(npcRoot));
  auto* npc = go->GetComponent<NpcAgent>();
  if (!npc) {
    Log::WarningOnce("follower-template-no-agent", "AgentManager: the follower template carries no NpcAgent");
    Object::Destroy(go);
    return nullptr;
  }
  go->set_name("Npc");
  npc->Init(gameTemplateData.GetModelTemplate(0), kPedestrianSensorRange);
  // Registering comes last, after Init, so walkNpcList receives only pedestrians that are set up.
  AddNpc(npc);
  return npc;
}

NpcAgent* AgentManager::CreateFollower(PlayerAgent* player, const Vector3& position, bool popNumber, bool effect) {
  const GameObject* tpl = gameTemplateData.followerTemplate.get();
  if (!player || !tpl) return nullptr;
  // Followers hang under the manager itself, not under npcRoot, and are not entered in walkNpcList
  // here. Place and rotation are set before AddNpc, so the leader receives a follower that already
  // stands where it should.
  GameObject* go = InstantiateObject(tpl, transform());
  go->transform()->set_position(position);
  go->transform()->set_rotation(Quaternion::identity);
  player->AddNpc(go, popNumber, effect);
  return go->GetComponent<NpcAgent>();
}

void AgentManager::CreateFollowersToLeader(PlayerAgent* player, int count, bool popNumber, bool effect) {
  if (!player) return;
  // Each failed placement adds one more try, until the bound passes twice the count. For 10
  // followers up to 10 failures are made good, and the eleventh ends the loop with fewer followers
  // than asked for.
  int bound = count;
  for (int i = 0; i < bound; ++i) {
    Vector3 candidate =
        player->transform()->position() + Random::insideUnitSphere() * static_cast<float>(Random::Range(3, 10));
    NavMeshHit hit;
    // The random point may lie above the ground or inside a building; sampling moves it to
    // walkable ground within 50 metres.
    if (NavMesh::SamplePosition(candidate, kFollowerSearchRadius, hit, NavMesh::AllAreas)) {
      CreateFollower(player, hit.position, popNumber, effect);
    } else if (++bound > 2 * count) {
      break;
    }
  }
}

PoliceAgent* AgentManager::CreatePolice(const Vector3& position, bool) {
  const GameObject* tpl = gameTemplateData.policeTemplate.get();
  if (!tpl) {
    Log::WarningOnce("no-police-template", "AgentManager: no policeTemplate, no police can be made");
    return nullptr;
  }
  GameObject* go = InstantiateObject(tpl, Root(policeRoot));
  auto* police = go->GetComponent<PoliceAgent>();
  if (!police) {
    Log::WarningOnce("police-template-no-agent", "AgentManager: the police template carries no PoliceAgent");
    Object::Destroy(go);
    return nullptr;
  }
  go->set_name("Police");
  go->transform()->set_position(position);
  police->Init(gameTemplateData.GetPoliceTemplate(), ConfigManager::PoliceSensorRange);
  police->monitorPosition = position;

  PathManager* paths = PathManager::Instance();
  const PathManager::Point* p = paths ? paths->GetClosestPoint(position, false) : nullptr;
  // The slot is the id of the closest road point, or -1 when there is no point or the id lies
  // outside the counters. At -1 the officer is still created, only without being counted.
  int slot = p && p->id >= 0 && p->id < static_cast<int>(_cacheSaveStayPoliceAmount.size()) ? p->id : -1;
  // The test is "more than 3", so a point takes four staying officers, at counts 0 to 3, and the
  // fifth goes on patrol.
  if (slot >= 0 && _cacheSaveStayPoliceAmount[slot] > kMaxStayingPolice) {
    police->isMoveFromRoad = true;
  } else {
    int r = MyRandom::Range(0, 1);
    if (ConfigManager::PoliceStayProp < static_cast<float>(r)) {
      police->isMoveFromRoad = true;
    } else {
      police->isMoveFromRoad = false;
      if (slot >= 0) ++_cacheSaveStayPoliceAmount[slot];
    }
  }
  policeList.emplace_back(police);
  ++hasSpawnPoliceCount;
  return police;
}

Car* AgentManager::CreateCar(const Vector3& position, const Vector3& initDirection) {
  const GameObject* tpl = gameTemplateData.carTemplate.get();
  if (!tpl) {
    Log::WarningOnce("no-car-template", "AgentManager: no carTemplate, no cars can be made");
    return nullptr;
  }
  // Cars share the pedestrians' root. The counter rises only after the component check, so failed
  // clones are not counted.
  GameObject* go = InstantiateObject(tpl, Root(npcRoot));
  go->transform()->set_position(position);
  auto* car = go->GetComponent<Car>();
  if (!car) {
    Log::WarningOnce("car-template-no-car", "AgentManager: the car template carries no Car");
    Object::Destroy(go);
    return nullptr;
  }
  car->Init(initDirection);
  ++hasSpawnCarCount;
  return car;
}

void AgentManager::ChangeAgentModel(AgentModel* model, int skinId) {
  if (!model) return;
  model->SetNewCloneModel(gameTemplateData.GetModelTemplate(skinId));
  const IAgent* agent = model->agent();
  const LevelManager* level = LevelManager::Instance();
  // The new model starts moving at once for other teams, but the player's waits until UserReady;
  // without a LevelManager it does not start here.
  if (agent && (agent->teamId() != 0 || (level && level->UserReady))) model->StartMove();
}

void AgentManager::CreateTeleportingEffect(const Vector3& position) {
  PlayPooledEffect(EffectManager::Names::Teleporting, position, 2.0f);
}

void AgentManager::PlayPooledEffect(const char* name, const Vector3& position, float scale) {
  if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffectAt(name, position, scale);
}

void AgentManager::DestroyLeader(PlayerAgent* leader, int killById) {
  if (!leader) return;
  if (leader->teamData) {
    // Cleared in the shared team data, so TeamScore no longer credits the lost crowd, while kills
    // still count.
    leader->teamData->childCount = 0;
    leader->teamData->isDeath = true;
  }
  PlayPooledEffect(EffectManager::Names::MagicNovaBlue, leader->transform()->position(), 3.0f);
  MatchSounds::PlaySeen(MatchSounds::LeaderEaten, leader->transform()->position(), 1.0f);
  const bool isPlayer = leader->teamId() == 0;
  if (isPlayer)
    if (LevelManager* level = LevelManager::Instance()) level->FailGame(killById);
  // The device vibrates only when the player is involved, either as the killer or as the one
  // eaten.
  if (killById == 0 || isPlayer) {
    using namespace QorNative::Vibrations;
    VibrationController::Instance()->Haptic(HapticTypes::MediumImpact);
  }
  // Unlisting comes before Destroy, so the quit event still carries a whole leader, and its
  // position was read above for effect and sound.
  RemoveLeader(leader);
  Object::Destroy(leader->gameObject());
}

int AgentManager::TeamScore(const TeamData& team) {
  // One follower outweighs 99 kills, and with ids 0 to 9 one kill outweighs any difference in id.
  // Team 3 with 5 followers and 2 kills scores 50000 + 200 - 3 + 10 = 50207; on a tie the lower id
  // leads.
  return team.childCount * 10000 + team.killCount * 100 - team.teamId + 10;
}

void AgentManager::SortTeamOrder() {
  std::stable_sort(teams.begin(), teams.end(),
                   [](const std::shared_ptr<TeamData>& a, const std::shared_ptr<TeamData>& b) {
                     return TeamScore(*a) > TeamScore(*b);
                   });
  firstLeader = nullptr;
  // If the top team is dead there is no first leader at all; the second team does not move up.
  if (teams.empty() || teams[0]->isDeath) return;
  for (auto& ref : leaderList)
    if (PlayerAgent* l = ref.get(); l && l->teamId() == teams[0]->teamId) {
      firstLeader = l;
      break;
    }
}

void AgentManager::LateUpdate() {
  GameObject* crown = mWinnerCrown.get();
  if (!crown || firstLeader == _preFirstLeader) return;
  PlayerAgent* first = firstLeader.get();
  if (!first || !first->gameObject()->activeInHierarchy()) {
    crown->SetActive(false);
    return;
  }
  crown->SetActive(true);
  Transform* t = first->transform();
  // The offset follows the leader's own forward direction: standing at the origin and facing along
  // z, it puts the crown at z 0.3.
  crown->transform()->set_position(t->position() + t->forward() * 0.3f);
}
