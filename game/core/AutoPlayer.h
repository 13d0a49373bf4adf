#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class PlayerAgent;

/// A bot for unattended matches. It plays through the same input path as a person: it presses,
/// drags and releases the primary pointer, the drag worked out through the match camera so that
/// the leader walks where the bot wants. It hunts pedestrians, keeps away from bigger crowds,
/// breaks buildings once its crowd can, chases smaller teams and stays inside the safe ring.
/// Deterministic: it draws no random numbers and reads only game time.
class AutoPlayer : public engine::Behaviour {
 public:
  float decisionInterval = 0.2f;  // seconds between new choices of direction
  float strokeSeconds = 2.0f;     // a press is held this long, then released and pressed again
  float dragPixels = 60.0f;       // drag length from the press point
  float huntRange = 90.0f;        // metres: pedestrians farther away are ignored
  float threatRange = 22.0f;      // metres: bigger crowds closer than this are fled from
  float chaseRange = 30.0f;       // metres: smaller teams closer than this are chased
  int chaseMargin = 5;            // chase only teams at least this many smaller
  float buildingRange = 12.0f;    // metres
  int breakBuildingsFrom = 15;    // crowd size from which buildings are worth attacking
  float ringMargin = 8.0f;        // metres kept inside the ring's boundary

  /// The bot on an object of its own that survives scene reloads.
  static AutoPlayer* Spawn();

  void Update() override;
  void OnDisable() override;

  /// The drag, in pixels from the press point, that makes the leader walk along the ground
  /// direction `dir` when the camera's drag direction is `moveDirection`.
  static engine::Vector2 DragFor(const engine::Vector3& dir, const engine::Vector3& moveDirection, float pixels);
  /// Where the bot wants `me` to walk now: a unit ground direction, or zero for no opinion.
  engine::Vector3 ChooseDirection(const PlayerAgent& me) const;

  template <class V>
  void Visit(V& v) {
    v("decisionInterval", decisionInterval);
    v("strokeSeconds", strokeSeconds);
    v("dragPixels", dragPixels);
    v("huntRange", huntRange);
    v("threatRange", threatRange);
    v("chaseRange", chaseRange);
    v("chaseMargin", chaseMargin);
    v("buildingRange", buildingRange);
    v("breakBuildingsFrom", breakBuildingsFrom);
    v("ringMargin", ringMargin);
  }

 private:
  void Release();
  engine::Vector3 Goal(const PlayerAgent& me, bool& isBuilding) const;
  engine::Vector3 Threat(const PlayerAgent& me) const;
  static engine::Vector3 AroundObstacles(const engine::Vector3& from, const engine::Vector3& dir);

  bool pressed_ = false;
  float strokeTime_ = 0.0f;
  float decideTime_ = 0.0f;
  engine::Vector3 wanted_ = engine::Vector3::zero;
  engine::Vector2 lastSent_ = engine::Vector2::zero;
};
