#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

// Ninety members of one crowd pressed toward a point for three seconds, as followers press toward
// their leader, with a building in the way; either Box2D or the crowd separation keeps them apart.
struct Pressed {
  double nearest = 0;       // mean distance to the nearest member, m
  double worstOverlap = 0;  // deepest overlap of two members, m
  double meanToCentre = 0;
  bool insideBuilding = false;
};

class CrowdSeparationTest : public PhysicsTest {
 protected:
  Pressed Press(bool separate) {
    const int team = Layers::NameToLayer("team3");
    world->SetLayerSeparatesItself(team, separate);
    GameObject* building = Box("Building", {0, 0, 6}, {8, 4, 4}, "Building");
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 90; ++i) {
      const float a = i * 2.39996f, r = 2.0f + 0.5f * std::sqrt(static_cast<float>(i));
      GameObject* go = Ball("Member", {r * std::cos(a), 0, r * std::sin(a)}, 0.45f, "team3");
      bodies.push_back(go->GetComponent<Rigidbody>());
    }
    for (int step = 0; step < 150; ++step) {
      for (Rigidbody* b : bodies) {
        const Vector3 p = b->position();
        const Vector3 want = Vector3(-p.x, 0, -p.z);  // the follow rule: as fast as it is far
        b->set_velocity(Vector3::Lerp(b->velocity(), want, 0.1f));
      }
      Steps(1);
    }
    Pressed out;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Vector3 p = bodies[i]->position();
      float best = 1e9f;
      for (size_t j = 0; j < bodies.size(); ++j)
        if (i != j) {
          const float d = Vector3::Distance(p, bodies[j]->position());
          best = std::min(best, d);
          out.worstOverlap = std::max(out.worstOverlap, 0.9 - d);
        }
      out.nearest += best / bodies.size();
      out.meanToCentre += Vector3(p.x, 0, p.z).magnitude() / bodies.size();
      out.insideBuilding = out.insideBuilding || (std::fabs(p.x) < 4.0f && std::fabs(p.z - 6.0f) < 2.0f);
    }
    Object::DestroyImmediate(building);
    for (Rigidbody* b : bodies) Object::DestroyImmediate(b->gameObject());
    return out;
  }
};

TEST_F(CrowdSeparationTest, APressedCrowdPacksAsBox2DPacksIt) {
  const Pressed box2d = Press(false);
  const Pressed ours = Press(true);
  EXPECT_NEAR(ours.nearest, box2d.nearest, 0.03);
  EXPECT_NEAR(ours.meanToCentre, box2d.meanToCentre, 0.1 * box2d.meanToCentre);
  EXPECT_LT(ours.worstOverlap, 0.1);
  EXPECT_FALSE(ours.insideBuilding) << "Box2D still keeps members out of buildings";
}

// Only members of one layer leave Box2D: two crowds, and a crowd and a pedestrian, still push each
// other apart. Two rows run into each other, a team3 row from the left, a team4 row from the right,
// with a pedestrian between them.
TEST_F(CrowdSeparationTest, OtherCrowdsAndPedestriansStillCollide) {
  for (const char* team : {"team3", "team4"}) world->SetLayerSeparatesItself(Layers::NameToLayer(team), true);
  std::vector<Rigidbody*> left, right;
  for (int i = 0; i < 8; ++i) {
    const float z = 0.9f * static_cast<float>(i) - 3.15f;
    left.push_back(Ball("Left", {-2.0f, 0, z}, 0.45f, "team3")->GetComponent<Rigidbody>());
    right.push_back(Ball("Right", {2.0f, 0, z}, 0.45f, "team4")->GetComponent<Rigidbody>());
  }
  Rigidbody* pedestrian = Ball("Pedestrian", {0, 0, 0.45f}, 0.45f, "Npc")->GetComponent<Rigidbody>();
  for (int step = 0; step < 100; ++step) {
    for (Rigidbody* b : left) b->set_velocity({3.0f, 0, 0});
    for (Rigidbody* b : right) b->set_velocity({-3.0f, 0, 0});
    Steps(1);
  }
  float leftFront = -1e9f, rightFront = 1e9f;
  for (Rigidbody* b : left) leftFront = std::max(leftFront, b->position().x);
  for (Rigidbody* b : right) rightFront = std::min(rightFront, b->position().x);
  EXPECT_LT(leftFront, rightFront) << "the two crowds passed into each other";
  for (Rigidbody* b : left) EXPECT_GT(Vector3::Distance(b->position(), pedestrian->position()), 0.8f);
  for (Rigidbody* b : right) EXPECT_GT(Vector3::Distance(b->position(), pedestrian->position()), 0.8f);
}

}  // namespace
}  // namespace engine::test
