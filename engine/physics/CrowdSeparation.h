#pragma once
// Members of a crowd (moving circles on a layer that separates itself, see CollisionMatrix) keep
// apart here instead of in Box2D. A gathered crowd presses every member against a handful of others;
// as Box2D contacts those pairs cost the broad phase, the contact list and the island solver more
// per member the bigger the crowd. Here the same contact rule (no approach along the normal, a
// share of the overlap pushed out per step) is one pass over a grid, linear in the crowd.
//
// With the own path on (PhysicsSettings::crowdOwnPath) members leave Box2D altogether: their bodies
// are disabled, so the broad phase never sees them, and this pass gives them every contact they had
// there: with each other (any team the layer rules let them touch), with the moving Box2D bodies
// (both ways), and with static and kinematic shapes. It also moves them. Members make no contact
// hooks; queries still find them (see QueryGridCache).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/QueryGrid.h"

class b2Body;

namespace engine {

struct BodyLink;
class CollisionMatrix;

class CrowdSeparation {
 public:
  /// A moving body with one solid circle on a layer that separates itself; characters, kinematic
  /// bodies and bodies of several shapes stay with Box2D.
  static bool IsMember(const BodyLink& l, const CollisionMatrix& matrix);

  /// Before Box2D's step: takes the approach out of touching pairs' velocities and adds a push that
  /// moves overlapping pairs apart during the step. `statics` is null without the own path: then
  /// only members of one layer are paired, and Box2D does the rest.
  void BeforeStep(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix, const QueryGrid* statics,
                  float dt);
  /// After the step: moves own-path members over the step, then takes the push out again, so that
  /// only the contact's effect on the velocity stays, as it does with Box2D's own contacts.
  void AfterStep(float dt);

  /// Pairs held apart in the last step, and the members.
  size_t pairCount() const { return pairs_.size(); }
  size_t memberCount() const { return memberCount_; }

  static constexpr int kIterations = 4;         // velocity passes over a crowd's own pairs
  static constexpr int kContactIterations = 8;  // and over the others, as Box2D's step has them
  static constexpr float kPushShare = 0.8f;     // of the overlap pushed out per step
  static constexpr float kSlop = 0.005f;        // metres of overlap left alone, as Box2D does
  static constexpr float kMaxPush = 0.2f;       // metres per step at most, as Box2D does
  // Pairs this close are held too: a member may close the gap within the step but not overlap,
  // as Box2D's position pass after the step would see to.
  static constexpr float kSpeculative = 0.3f;
  static constexpr float kMaxTranslation = 2.0f;  // metres per step, Box2D's own limit

 private:
  // Members first, then the Box2D bodies they touch, then one entry standing for every static shape.
  struct Member {
    b2Body* body;
    float x, z, vx, vz;  // centre and velocity
    float radius, invMass;
    float pushX, pushZ;  // velocity added for the step only
    int32_t cx, cz;
    int layer;
    float friction;  // of its shape
  };
  struct Pair {
    uint32_t a, b;
    const void* key;  // what b stands for: a body, or a static collider
    float nx, nz;     // from a to b
    float gap;        // distance between the shapes, negative while they overlap
    float normalMass;
    float impulse;
    float friction;  // mixed as Box2D mixes it; none within a crowd, as its separation has none
    float tangentImpulse;
  };
  void Gather(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix, bool ownPath, float dt);
  void GatherOthers(const std::vector<BodyLink*>& links);
  void FileMembers();
  void FindMemberPairs();
  void FindOtherPairs();
  void FindStaticPairs(const QueryGrid& statics);
  void AddPair(uint32_t a, uint32_t b, const void* key, const QueryGrid::Shape& s, float friction);
  void Solve(float dt);
  uint32_t Bucket(int layer, int32_t cx, int32_t cz) const;
  int32_t CellOf(float v) const;

  std::vector<Member> members_;
  size_t memberCount_ = 0;  // members_[0 .. memberCount_) are members
  bool ownPath_ = false;
  uint32_t collides_[32] = {};  // bit b of collides_[a]: a member of layer a is held apart from layer b
  // Shapes of the Box2D bodies next to members, each with its entry in members_.
  struct Other {
    QueryGrid::Shape shape;
    uint32_t body;
    int layer;
    float friction;
  };
  std::vector<Other> others_;
  std::vector<Pair> pairs_;
  std::vector<uint32_t> start_, order_;  // members by bucket: order_[start_[k] .. start_[k + 1])
  std::vector<uint32_t> scratch_;
  // Last step's impulses by pair, to start this step's solve from (as Box2D warm-starts its
  // contacts): a pressed crowd then holds its spacing with a few passes. An open-addressed table,
  // for lookups only (a sorted list cost a dozen cache misses per pair in a big crowd).
  struct Kept {
    const void* a = nullptr;  // null: a free slot
    const void* b = nullptr;
    float impulse = 0.0f;
  };
  std::vector<Kept> kept_;
  uint32_t keptMask_ = 0;
  size_t keptCount_ = 0;
  static uint32_t Slot(const void* a, const void* b);
  void WarmStart();
  void Keep();
  uint32_t bucketMask_ = 0;
  float cell_ = 1.0f, largest_ = 0.0f;
};

}  // namespace engine
