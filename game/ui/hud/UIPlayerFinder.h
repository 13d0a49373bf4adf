#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class PlayerAgent;
class UIBarLeaderInfo;

/// Keeps an info bar over every leader of the match, the player's own included, and pins the bars
/// of leaders off screen to the screen border, pointing the way from the player's leader. A
/// separate arrow on the border points to the safe circle while the player stands outside it.
/// Lives on a full-screen rectangle whose pivot is its centre. A bar that would lie under one of the
/// HUD's own panels or the ad banner moves in towards the centre until it is clear of it.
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

  static constexpr float kBorderMargin = 64.0f;  // canvas units kept clear of the border and of panels

  engine::Ref<engine::GameObject> tipsTemplate;               // one bar, inactive, carrying a UIBarLeaderInfo
  engine::Ref<engine::RectTransform> tipsSafeArea;            // the safe-area arrow
  std::vector<LeaderEntry> leaderList;                        // the bar of each leader that has one
  std::array<engine::Vector2, 4> _boundEdges{};               // clipping corners, clockwise from top-left
  std::vector<engine::Ref<engine::RectTransform>> keepClear;  // HUD panels pinned bars stay off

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
  /// Moves a point in along the line from the centre until `extent` (the marker's rectangle around
  /// the point) overlaps none of `panels` (all in the finder's space), so no bar, pinned or over a
  /// leader near the edge, hides under the HUD. Panels over the centre are left alone.
  static Placement KeepOffPanels(const std::vector<engine::Rect>& panels, const engine::Rect& extent, Placement at);
  /// A square reaching `margin` each way: what a pinned marker keeps clear.
  static engine::Rect MarginExtent(float margin);
  /// Degrees about the world up axis from (from - to) to world forward: the way the border arrow
  /// points for a target at `to` seen from `from`.
  static float PointingAngle(const engine::Vector3& from, const engine::Vector3& to);

  template <class V>
  void Visit(V& v) {
    v("tipsTemplate", tipsTemplate);
    v("tipsSafeArea", tipsSafeArea);
    v("keepClear", keepClear);
  }

 private:
  std::vector<LeaderEntry>::iterator Find(int leaderId);
  void UpdateSafeAreaArrow(const engine::Camera* camera);
  void UpdateLeaderBars(const engine::Camera& camera, float cameraScale);
  void ComputeBoundEdges();
  /// The panels to keep clear as they show now, in the finder's space.
  std::vector<engine::Rect> ShownPanels() const;
  /// A bar in view with its title: the rectangle its disc and title cover around its point.
  engine::Rect ShownBarExtent(const engine::GameObject& bar) const;
  /// `rt`'s rectangle in the finder's space.
  engine::Rect FinderRect(engine::RectTransform& rt) const;
  engine::Rect edgesFor_;             // the finder's rect _boundEdges were computed for
  std::vector<engine::Rect> panels_;  // as they show this frame
};
