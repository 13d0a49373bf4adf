#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Building;
class Car;
class NpcAgent;
class PlayerAgent;

/// A bot for unattended matches. It plays through the same input path as a person: it presses,
/// drags and releases the primary pointer, the drag worked out through the match camera so that
/// the leader walks where the bot wants. It hunts pedestrians, keeps away from bigger crowds,
/// runs at cars it can reach, breaks buildings once its crowd can, chases smaller teams and
/// stays inside the safe ring. Deterministic: it draws no random numbers and reads only game time.
class AutoPlayer : public engine::Behaviour {
 public:
  float decisionInterval = 0.2f;    // seconds between new choices of direction
  float strokeSeconds = 2.0f;       // a press is held this long, then released and pressed again
  float dragPixels = 60.0f;         // drag length from the press point
  float huntRange = 90.0f;          // metres: pedestrians farther away are ignored
  float threatRange = 30.0f;        // metres: bigger crowds closer than this are fled from
  float chaseRange = 30.0f;         // metres: smaller teams closer than this are chased
  int chaseMargin = 5;              // chase only teams at least this many smaller
  float carRange = 90.0f;           // metres: cars farther away are ignored
  float carReachSeconds = 8.0f;     // a car is run at only when the leader can meet it this soon
  float carSeconds = 5.0f;          // ... and when the crowd can break it this fast
  float carChaseSeconds = 8.0f;     // a car chased this long without breaking it is let go
  float buildingRange = 12.0f;      // metres
  float buildingSeconds = 5.0f;     // a building is pushed into only when the crowd can break it this fast
  float buildingClearance = 60.0f;  // metres: ... and no bigger crowd is this close to it
  float ringMargin = 8.0f;          // metres kept inside the ring's boundary

  /// The bot on an object of its own that survives scene reloads.
  static AutoPlayer* Spawn();

  void Update() override;
  void OnDisable() override;

  /// The drag, in pixels from the press point, that makes the leader walk along the ground
  /// direction `dir` when the camera's drag direction is `moveDirection`.
  static engine::Vector2 DragFor(const engine::Vector3& dir, const engine::Vector3& moveDirection, float pixels);
  /// Where the bot wants `me` to walk now: a unit ground direction, or zero for no opinion.
  /// Keeps track of the car and the building it is working on.
  engine::Vector3 ChooseDirection(const PlayerAgent& me);
  /// Seconds until a runner at `runnerSpeed` from `from` can meet something at `at` moving with
  /// `velocity`, and where; negative when it never can.
  static float MeetTime(const engine::Vector3& from, float runnerSpeed, const engine::Vector3& at,
                        const engine::Vector3& velocity, engine::Vector3& meetAt);

  template <class V>
  void Visit(V& v) {
    v("decisionInterval", decisionInterval);
    v("strokeSeconds", strokeSeconds);
    v("dragPixels", dragPixels);
    v("huntRange", huntRange);
    v("threatRange", threatRange);
    v("chaseRange", chaseRange);
    v("chaseMargin", chaseMargin);
    v("carRange", carRange);
    v("carReachSeconds", carReachSeconds);
    v("carChaseSeconds", carChaseSeconds);
    v("carSeconds", carSeconds);
    v("buildingRange", buildingRange);
    v("buildingSeconds", buildingSeconds);
    v("buildingClearance", buildingClearance);
    v("ringMargin", ringMargin);
  }

 private:
  void Release();
  /// A new match began: what the bot remembered of the last one no longer applies.
  void ForgetMatch();
  /// A car's next stretch: from where it is, at `velocity`, for `seconds`.
  struct CarPath {
    engine::Vector3 from;
    engine::Vector3 velocity;
    float seconds;
  };
  static CarPath PathOf(const Car& car);
  engine::Vector3 Goal(const PlayerAgent& me, bool& isBuilding);
  engine::Vector3 PreyGoal(const PlayerAgent& me) const;
  engine::Vector3 CarGoal(const PlayerAgent& me);
  /// The car the leader can meet soonest on its current stretch, and where.
  Car* CarToMeet(const PlayerAgent& me, engine::Vector3& meetAt) const;
  engine::Vector3 BuildingGoal(const PlayerAgent& me);
  engine::Vector3 PedestrianGoal(const PlayerAgent& me);
  bool WorthHunting(const PlayerAgent& me, const NpcAgent& npc) const;
  engine::Vector3 CentreGoal(const PlayerAgent& me) const;
  engine::Vector3 Threat(const PlayerAgent& me) const;
  bool Worth(const PlayerAgent& me, const Car& car) const;
  bool WorthBreaking(const PlayerAgent& me, const Building& building) const;
  /// Roughly how much damage a crowd of `amount` deals a second to what its leader pushes into.
  static float CrowdDamagePerSecond(int amount);
  /// Whether a crowd bigger than the bot's stands within `threatRange` of `p`.
  bool NearBiggerCrowd(const PlayerAgent& me, const engine::Vector3& p, float range) const;
  static engine::Vector3 AroundObstacles(const engine::Vector3& from, const engine::Vector3& dir);

  int matchId_ = 0;  // instance id of the match manager the memory below belongs to
  bool pressed_ = false;
  float strokeTime_ = 0.0f;
  float decideTime_ = 0.0f;
  engine::Vector3 wanted_ = engine::Vector3::zero;
  engine::Vector2 lastSent_ = engine::Vector2::zero;
  engine::Ref<Car> car_;  // the car being run at
  float carChaseTime_ = 0.0f;
  std::vector<int> carsLetGo_;      // instance ids of cars that got away
  engine::Ref<Building> building_;  // the building being pushed into
  engine::Ref<NpcAgent> npc_;       // the pedestrian being run at
};
