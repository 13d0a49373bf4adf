#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class PlayerAgent;
class UIBarLeaderInfo;

/// Keeps an info bar over every leader of the match, the player's own included, and pins the bars
/// of leaders off screen to the screen border, pointing the way from the player's leader. A
/// separate arrow on the border points to the safe circle while the player stands outside it.
/// Lives on a full-screen rectangle whose pivot is its centre.
class UIPlayerFinder : public engine::Behaviour {
 public:
  /// One leader's bar. Entries keep the order leaders joined in.
  struct LeaderEntry {
    engine::Ref<PlayerAgent> leader;
    int leaderId = 0;  // instance id: still names the entry once the leader is gone
    engine::Ref<engine::GameObject> bar;
  };
  /// Where a world point shows in the finder: on screen, or pinned to the border.
  struct Placement {
    engine::Vector2 position;
    bool outScreen = false;
  };

  static constexpr float kBorderMargin = 64.0f;  // canvas units kept clear on every side

  engine::Ref<engine::GameObject> tipsTemplate;     // one bar, inactive, carrying a UIBarLeaderInfo
  engine::Ref<engine::RectTransform> tipsSafeArea;  // the safe-area arrow
  std::vector<LeaderEntry> leaderList;              // the bar of each leader that has one
  std::array<engine::Vector2, 4> _boundEdges{};     // clipping corners, clockwise from top-left

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnLeaderJoin(PlayerAgent* leader);
  void OnLeaderQuit(PlayerAgent* leader);
  /// Removes the bars of leaders the registry no longer lists, then adds the missing ones.
  void CheckLeaders();
  /// The player's name or rank changed: the player's bar shows the new ones.
  void UpdatePlayerTeamData();

  /// The bar of `leader`, or null.
  UIBarLeaderInfo* BarOf(const PlayerAgent* leader) const;

  /// Projects `world` through `camera` into the finder's space and pins it to the border of the
  /// clipping rectangle when it falls outside (a point behind the camera mirrored first).
  Placement PlaceOnScreen(const engine::Camera& camera, const engine::Vector3& world) const;
  /// Clips `p` to `edges` along the line from the centre: each crossed edge moves the end point.
  static Placement ClipToBorder(const std::array<engine::Vector2, 4>& edges, engine::Vector2 p);
  /// Degrees about the world up axis from (from - to) to world forward: the way the border arrow
  /// points for a target at `to` seen from `from`.
  static float PointingAngle(const engine::Vector3& from, const engine::Vector3& to);

  template <class V>
  void Visit(V& v) {
    v("tipsTemplate", tipsTemplate);
    v("tipsSafeArea", tipsSafeArea);
  }

 private:
  std::vector<LeaderEntry>::iterator Find(int leaderId);
  void UpdateSafeAreaArrow(const engine::Camera* camera);
  void UpdateLeaderBars(const engine::Camera& camera, float cameraScale);
  void ComputeBoundEdges();
  engine::Vector2 edgesFor_;  // the rect size _boundEdges were computed for
};
