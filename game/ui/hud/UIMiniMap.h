#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class BhvCircleMask;
class PlayerAgent;
class WeedRingManager;

/// The square map in a corner of the HUD: the city picture scrolls under a fixed player marker
/// (or stays put in locked mode while the marker moves), the marker turns with the leader, and the
/// ring's safe circle and boundary are drawn over it. Every marker sits in the minimap's own space,
/// anchored at its centre, so a marker's local position is its anchored position. The map is the
/// city turned round (north down, east left, as the match camera looking south shows it), so the
/// player marker's arrow art, drawn pointing up, sits turned round inside the marker: unturned, the
/// marker is a leader facing north.
class UIMiniMap : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> tipsPlayer;           // the player marker
  engine::Ref<engine::RectTransform> tipsSafePoint;        // edge marker towards the safe centre
  engine::Ref<engine::Image> tipsSafeRing;                 // ring around the safe circle
  engine::Ref<engine::Image> scalerTipsRing;               // pulse ring of an announcement
  engine::Ref<BhvCircleMask> circleMask;                   // dims the map outside the boundary
  engine::Ref<engine::RectTransform> circleMaskRoot;       // the boundary marker the hole follows
  bool mapLockedMode = false;                              // true: the map stays, the marker moves
  bool isShowSafeAreaTips = false;                         // pulse when a safe circle is announced
  engine::Ref<engine::RectTransform> mapRoot;              // holds the city picture
  float minimapScaler = 1.0f;                              // zoom of every converted position and size
  engine::Ref<PlayerAgent> player;                         // the player's leader
  engine::Ref<WeedRingManager> manager;                    // the zone manager
  engine::Vector3 mapOffset = engine::Vector3::zero;       // converted player position x minimapScaler
  engine::Vector3 mapOffsetFixed = engine::Vector3::zero;  // map offset of locked mode
  std::array<engine::Vector2, 4> _boundEdges{};            // corners, clockwise from top-left

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// A safe circle was announced: shows its marker and, when asked, plays the pulse ring.
  void OnGameShowSafeArea();
  /// The boundary starts to shrink: fades the dimming overlay in.
  void OnGameShowDangerArea();

  /// Where the segment from the minimap centre to `target` leaves the rectangle of `edges`
  /// (corners clockwise): of the edges it crosses, the last tested wins. False when it crosses none.
  static bool LastEdgeCrossing(const std::array<engine::Vector2, 4>& edges, const engine::Vector2& target,
                               engine::Vector2& crossing);

  template <class V>
  void Visit(V& v) {
    v("tipsPlayer", tipsPlayer);
    v("tipsSafePoint", tipsSafePoint);
    v("tipsSafeRing", tipsSafeRing);
    v("scalerTipsRing", scalerTipsRing);
    v("circleMask", circleMask);
    v("circleMaskRoot", circleMaskRoot);
    v("mapLockedMode", mapLockedMode);
    v("isShowSafeAreaTips", isShowSafeAreaTips);
    v("mapRoot", mapRoot);
    v("minimapScaler", minimapScaler);
    v("mapOffsetFixed", mapOffsetFixed);
  }

 private:
  void FollowPlayer(const WeedRingManager& ring);
  void PlaceZoneMarkers(const WeedRingManager& ring);
  void PlaceSafePointMarker(const engine::Vector2& safeCentre);
  void PlayPulseRing(float targetScale);
};
