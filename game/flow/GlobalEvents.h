#pragma once
#include <string>

namespace QorEvents {

/// Every name on the event bus. The payload each name carries, in dispatch order, follows the
/// name; listeners take exactly these types. Team 0 is the player's team.
class GlobalEvents {
 public:
  /// The player starts a match from the home screen. No payload.
  static constexpr const char* GameReady = "game-ready";
  /// The clock ran out and the extra-time offer was used or declined. No payload.
  static constexpr const char* GameComplete = "game-complete";
  /// The player's leader was removed. int killByTeamId (0 when no other team did it).
  static inline const std::string GameFailed = "game-failed";
  /// The player's name or rank changed. No payload.
  static inline const std::string OnRefreshPlayerTeamData = "OnRefreshPlayerTeamData";
  /// A leader joined the match; sent twice per leader, listeners tolerate the repeat. PlayerAgent*.
  static constexpr const char* OnLeaderJoin = "on-leader-join";
  /// A leader was destroyed. PlayerAgent*.
  static constexpr const char* OnLeaderQuit = "on-leader-quit";
  /// An upgrade was bought. No payload.
  static constexpr const char* OnUpgradeAbility = "on-ability-upgrade";
  /// A neutral pedestrian joined team 0 where it counts on screen. engine::GameObject* (the follower).
  static constexpr const char* OnPlayerGetFollower = "on-player-get-follower";
  /// A skin was chosen in the shop. int skin level.
  static constexpr const char* OnSelectPlayerSkin = "OnSelectPlayerSkin";
  /// The skin shop opened (true) or closed (false). bool.
  static constexpr const char* OnChangePreviewState = "OnChangePreviewState";
  /// Team 0 damaged a building or car. IDamageable*, float remaining health / full health.
  static constexpr const char* OnUpdateBuildingHPBar = "On-Update-Building-HPBar";
  /// The player's leader caught another leader. TeamData* of the team knocked out.
  static constexpr const char* OnPlayerKillOtherTeam = "On-Player-Kill-Other-Team";
  /// Team 0 broke a car. engine::GameObject* (the car).
  static constexpr const char* OnPlayerDemolishCar = "On-Player-Demolish-Car";
  /// Team 0 broke a building. No payload.
  static constexpr const char* OnDemolishBuilding = "On-Demolish-Building";
  /// The rank bar finished without a rank-up, or the rank-up window closed. No payload.
  static constexpr const char* OnPlayerRankBarUpdateFinished = "OnPlayerRankBarUpdateFinished";
  /// A building was unlocked in the collection city. No payload.
  static constexpr const char* OnUpdateCollectState = "UpdateBuildingState";
  /// A visible follower of team 0 was taken away. engine::GameObject* (the follower).
  static constexpr const char* OnPlayerKillFollower = "OnPlayerKillFollower";
  /// A leader without followers was caught and its team is out. TeamData*.
  static constexpr const char* OnPlayerWeedOut = "OnPlayerWeedOut";
  /// The safe zone entered its state Start. No payload.
  static constexpr const char* OnGameShowSafeArea = "OnGameShowSafeArea";
  /// The safe zone entered its state Danger. No payload.
  static constexpr const char* OnGameShowDangerArea = "OnGameShowDangerArea";
  /// The safe zone entered its state End. No payload.
  static constexpr const char* OnGameEndDangerArea = "OnGameEndDangerArea";
};

}  // namespace QorEvents
