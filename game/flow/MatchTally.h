#pragma once
#include <map>
#include <memory>
#include <set>

/// What a headless match report adds to the final standings: how big each team ever got, how
/// many followers changed hands, what the police caught and what every team broke, whoever broke it.
class MatchTally {
 public:
  /// A new match starts in the scene now loaded.
  void Begin();
  /// After every frame of the match.
  void Sample();

  int peakOf(int teamId) const;
  int followersTaken() const { return taken_ ? *taken_ : 0; }
  /// Catches by the police (a caught leader with followers left counts too: the officer spent it).
  int policeCatches() const { return policeCatches_; }
  int carsBroken() const { return static_cast<int>(brokenCars_.size()); }
  /// Buildings of the scene whose demolition has begun or is over.
  int buildingsDemolished() const;

 private:
  void ProbeNewLeaders();
  void SampleCars();
  void SamplePolice();

  std::map<int, int> peaks_;
  std::shared_ptr<int> taken_;
  std::set<int> brokenCars_;             // instance ids
  std::map<int, float> policeCoolDown_;  // catch cool-down of each officer last frame, by instance id
  int policeCatches_ = 0;
  int buildingsAtStart_ = 0;
  int frames_ = 0;
};
