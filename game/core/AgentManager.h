#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/GameTemplateData.h"
#include "game/core/TeamData.h"

class AgentModel;
class Car;
class NpcAgent;
class PlayerAgent;
class PoliceAgent;

/// The registry of a match: its teams, living leaders, walking pedestrians and police. Creates
/// every agent and car from the templates, caches the layer masks the teams' sensors use, keeps
/// the teams in strength order and shows the crown over the leading team.
class AgentManager : public engine::Behaviour {
 public:
  /// The scene's registry, once its component has been created.
  static AgentManager* Instance() { return instance_.get(); }

  int hasSpawnNpcCount = 0;                   // pedestrians registered as walking this match
  int hasSpawnCarCount = 0;                   // cars created this match
  int hasSpawnPoliceCount = 0;                // police created this match
  engine::Ref<engine::Transform> playerRoot;  // parent of new leaders
  engine::Ref<engine::Transform> npcRoot;     // parent of pedestrians and cars
  engine::Ref<engine::Transform> policeRoot;  // parent of police
  engine::Ref<engine::GameObject> mWinnerCrown;
  std::vector<engine::Ref<NpcAgent>> walkNpcList;
  std::vector<engine::Ref<PoliceAgent>> policeList;
  std::vector<engine::Ref<PlayerAgent>> leaderList;
  std::vector<std::shared_ptr<TeamData>> teams;                  // strength order after each sort
  std::string gameTemplateDataPath = "config/GameTemplateData";  // resource the templates load from
  GameTemplateData gameTemplateData;
  bool PauseAllMove = false;  // every agent and car stands still
  engine::Ref<PlayerAgent> firstLeader;
  engine::Ref<PlayerAgent> _preFirstLeader;  // compared by the crown update, never assigned
  engine::Ref<PlayerAgent> playerLeader;
  std::shared_ptr<TeamData> playerTeamData;
  std::array<int, 10> _cacheLayerMaskList{};
  std::array<int, 10> _cacheLayerMaskListExceptNpc{};
  std::array<int, 10> _cacheTeamLayer{};  // layer of each team's followers
  int _cachePoliceLayerMask = 0;
  int _cacheObstacleLayerMask = 0;              // buildings and walls
  std::vector<int> _cacheSaveStayPoliceAmount;  // police staying near each road point
  std::vector<std::string> _tempStrList;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Registration
  void AddTeam(std::shared_ptr<TeamData> teamData);
  /// The registered team with `teamId`, or null.
  std::shared_ptr<TeamData> FindTeam(int teamId) const;
  void UpdatePlayerTeamData();
  void AddLeader(PlayerAgent* leader);
  void RemoveLeader(PlayerAgent* leader);
  void AddNpc(NpcAgent* npc);
  void RemoveNpc(NpcAgent* npc);
  void RemovePolice(PoliceAgent* police);
  int GetTeamLayerMask(int teamId, bool exceptNpc) const;
  int GetPoliceLayerMask() const { return _cachePoliceLayerMask; }
  /// The layer of a team's followers ("team" + id), or -1 for an id without one.
  int GetTeamLayer(int teamId) const;
  /// Buildings and walls: what people and leaders steer around.
  int GetObstacleLayerMask() const { return _cacheObstacleLayerMask; }

  // Creation
  /// A leader for the registered team `teamId`, under playerRoot; null without a template.
  PlayerAgent* CreatePlayerTeam(int teamId);
  /// A neutral pedestrian under npcRoot, registered as walking; the caller places it.
  NpcAgent* CreateNpc();
  /// A follower made at `position` and handed to `player` at once.
  NpcAgent* CreateFollower(PlayerAgent* player, const engine::Vector3& position, bool popNumber, bool effect);
  /// Up to `count` followers on the navigation mesh around `player`; gives up after `count` + 1
  /// places off the mesh.
  void CreateFollowersToLeader(PlayerAgent* player, int count, bool popNumber, bool effect);
  PoliceAgent* CreatePolice(const engine::Vector3& position, bool effect);
  Car* CreateCar(const engine::Vector3& position, const engine::Vector3& initDirection);
  void ChangeAgentModel(AgentModel* model, int skinId);
  void CreateTeleportingEffect(const engine::Vector3& position);

  // Removal and order
  void DestroyLeader(PlayerAgent* leader, int killById);
  void SortTeamOrder();
  /// Sort key: bigger crowds first, then more kills, then the lower team id.
  static int TeamScore(const TeamData& team);
  /// Plays a short effect from the effect pools (none yet in the scene: logged once per name).
  void PlayPooledEffect(const char* name, const engine::Vector3& position, float scale);

  template <class V>
  void Visit(V& v) {
    v("playerRoot", playerRoot);
    v("npcRoot", npcRoot);
    v("policeRoot", policeRoot);
    v("mWinnerCrown", mWinnerCrown);
    v("gameTemplateData", gameTemplateDataPath);
  }

 private:
  void FillLayerMaskCaches();
  static inline engine::Ref<AgentManager> instance_;
};
