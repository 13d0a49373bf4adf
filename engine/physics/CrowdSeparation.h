#pragma once
// Members of one crowd (bodies on a layer that separates itself, see CollisionMatrix) keep apart
// here instead of in Box2D. A gathered crowd presses every member against a handful of others;
// as Box2D contacts those pairs cost the broad phase, the contact list and the island solver more
// per member the bigger the crowd. Here the same contact rule (no approach along the normal, a
// share of the overlap pushed out per step) is one pass over a grid, linear in the crowd.
#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;

namespace engine {

struct BodyLink;
class CollisionMatrix;

class CrowdSeparation {
 public:
  /// Before Box2D's step: takes the approach out of touching members' velocities and adds a
  /// push that moves overlapping members apart during the step.
  void BeforeStep(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix, float dt);
  /// After the step: takes the push out again, so that only the contact's effect on the velocity
  /// stays, as it does with Box2D's own contacts.
  void AfterStep();

  /// Member pairs held apart in the last step, and the members.
  size_t pairCount() const { return pairs_.size(); }
  size_t memberCount() const { return memberCount_; }

  static constexpr int kIterations = 4;      // velocity passes over the pairs
  static constexpr float kPushShare = 0.8f;  // of the overlap pushed out per step
  static constexpr float kSlop = 0.005f;     // metres of overlap left alone, as Box2D does
  static constexpr float kMaxPush = 0.2f;    // metres per step at most, as Box2D does
  // Pairs this close are held too: a member may close the gap within the step but not overlap,
  // as Box2D's position pass after the step would see to.
  static constexpr float kSpeculative = 0.3f;

 private:
  struct Member {
    b2Body* body;
    float x, z, vx, vz;  // centre and velocity
    float radius, invMass;
    float pushX, pushZ;  // velocity added for the step only
    int32_t cx, cz;
    int layer;
  };
  struct Pair {
    uint32_t a, b;
    float nx, nz;  // from a to b
    float gap;     // distance between the circles, negative while they overlap
    float normalMass;
    float impulse;
  };
  void Gather(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix);
  void FindPairs();
  void Solve(float dt);
  uint32_t Bucket(int layer, int32_t cx, int32_t cz) const;

  std::vector<Member> members_;
  std::vector<Pair> pairs_;
  std::vector<uint32_t> start_, order_;  // members by bucket: order_[start_[k] .. start_[k + 1])
  std::vector<uint32_t> scratch_;
  // Last step's impulses by body pair, to start this step's solve from (as Box2D warm-starts its
  // contacts): a pressed crowd then holds its spacing with a few passes. An open-addressed table,
  // for lookups only (a sorted list cost a dozen cache misses per pair in a big crowd).
  struct Kept {
    const b2Body* a = nullptr;  // null: a free slot
    const b2Body* b = nullptr;
    float impulse = 0.0f;
  };
  std::vector<Kept> kept_;
  uint32_t keptMask_ = 0;
  size_t keptCount_ = 0;
  static uint32_t Slot(const b2Body* a, const b2Body* b);
  void WarmStart();
  void Keep();
  uint32_t bucketMask_ = 0;
  float cell_ = 1.0f;
  size_t memberCount_ = 0;
};

}  // namespace engine
