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

namespace engine::test {
namespace {

// Crowd members out of Box2D (PhysicsSettings::crowdOwnPath): every contact they had there comes
// from the crowd separation, and the queries still find them.
class CrowdOwnPathTest : public PhysicsTest {
 protected:
  CrowdOwnPathTest() { world->settings.crowdOwnPath = true; }

  Rigidbody* Member(const std::string& name, Vector3 pos, const char* team = "team3") {
    return Ball(name, pos, 0.45f, team)->GetComponent<Rigidbody>();
  }
  // How far the member's circle reaches into an axis-aligned box, metres (0 when outside).
  static float Depth(const Rigidbody* m, Vector3 centre, Vector3 size) {
    const Vector3 p = m->position();
    const float dx = std::fabs(p.x - centre.x) - size.x / 2, dz = std::fabs(p.z - centre.z) - size.z / 2;
    const float outside = std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dz, 0.0f) * std::max(dz, 0.0f));
    return std::max(0.45f - (dx > 0 || dz > 0 ? outside : std::max(dx, dz)), 0.0f);
  }
};

// Members driven hard into a building, across its corner and against a car driving into them.
TEST_F(CrowdOwnPathTest, AMemberNeverSinksIntoABox) {
  struct Case {
    const char* what;
    Vector3 start, velocity;
    bool carMoves;
  };
  const Vector3 centre(0, 0, 0), size(6, 3, 4);
  for (const Case& k : std::vector<Case>{{"head-on", {0, 0, -4}, {0, 0, 12}, false},
                                         {"at the corner", {-5, 0, -5}, {9, 0, 9}, false},
                                         {"along the side", {-5, 0, -2.3f}, {10, 0, 1}, false},
                                         {"a car drives into it", {0, 0, 6}, {0, 0, -1}, true}}) {
    engine.ResetScene();
    GameObject* box = Box("Box", k.carMoves ? Vector3(0, 0, 12) : centre, size, k.carMoves ? "Car" : "Building");
    Rigidbody* car = nullptr;
    if (k.carMoves) {
      car = box->AddComponent<Rigidbody>();
      car->set_isKinematic(true);
    }
    Rigidbody* m = Member("Member", k.start);
    Member("Wall", {0, 0, -20});  // a second member so the pass has a crowd
    float worst = 0.0f;
    for (int step = 0; step < 120; ++step) {
      m->set_velocity(k.velocity);
      if (car) car->MovePosition(Vector3(0, 0, 12.0f - 0.1f * static_cast<float>(step)));
      Steps(1);
      worst = std::max(worst, Depth(m, box->transform()->position(), size));
    }
    EXPECT_LT(worst, 0.05f) << k.what;
    if (k.carMoves) {
      EXPECT_LT(m->position().z, -1.9f) << "the car pushed it ahead";
    }
  }
}

TEST_F(CrowdOwnPathTest, OtherCrowdsAndPedestriansPushAndArePushedBack) {
  // Two rows run into each other, as in the Box2D path's test.
  std::vector<Rigidbody*> left, right;
  for (int i = 0; i < 8; ++i) {
    const float z = 0.9f * static_cast<float>(i) - 3.15f;
    left.push_back(Member("Left", {-2.0f, 0, z}, "team3"));
    right.push_back(Member("Right", {2.0f, 0, z}, "team4"));
  }
  for (int step = 0; step < 100; ++step) {
    for (Rigidbody* b : left) b->set_velocity({3.0f, 0, 0});
    for (Rigidbody* b : right) b->set_velocity({-3.0f, 0, 0});
    Steps(1);
  }
  float leftFront = -1e9f, rightFront = 1e9f;
  for (Rigidbody* b : left) leftFront = std::max(leftFront, b->position().x);
  for (Rigidbody* b : right) rightFront = std::min(rightFront, b->position().x);
  EXPECT_LT(leftFront, rightFront) << "the two crowds passed into each other";
  EXPECT_GT(rightFront - leftFront, 0.8f);

  // A member walks into a standing pedestrian: they share the member's momentum as Box2D bodies
  // of one mass do.
  engine.ResetScene();
  Rigidbody* m = Member("Member", {-2, 0, 0});
  Member("Other", {0, 0, -20});
  Rigidbody* pedestrian = Ball("Npc", {0, 0, 0}, 0.45f, "Npc")->GetComponent<Rigidbody>();
  m->set_velocity({4, 0, 0});
  Steps(40);
  EXPECT_GT(pedestrian->velocity().x, 1.5f) << "not shoved";
  EXPECT_LT(m->velocity().x, 2.5f) << "not pushed back";
  EXPECT_NEAR(m->velocity().x + pedestrian->velocity().x, 4.0f, 0.2f);
  EXPECT_GT(pedestrian->position().x - m->position().x, 0.85f);

  // A member pressing on a leader (a character, 80 times its mass) is held off and moves it a little.
  engine.ResetScene();
  m = Member("Member", {-2, 0, 0});
  Member("Other", {0, 0, -20});
  GameObject* leader = GameObject::Create("Leader");
  leader->layer = Layers::NameToLayer("Player");
  auto* cc = leader->AddComponent<CharacterController>();
  cc->set_radius(0.45f);
  for (int step = 0; step < 60; ++step) {
    m->set_velocity({4, 0, 0});
    cc->Move(Vector3::zero);
    Steps(1);
    EXPECT_GT(leader->transform()->position().x - m->position().x, 0.85f) << "step " << step;
  }
  EXPECT_GT(leader->transform()->position().x, 0.01f) << "the leader does not feel its crowd";
}

// The same world asked the same questions with members in Box2D and out of it.
TEST_F(CrowdOwnPathTest, QueriesFindMembersAsTheyFindThemInBox2D) {
  for (int i = 0; i < 30; ++i) {
    const float a = static_cast<float>(i) * 2.39996f, r = 0.6f + 0.5f * std::sqrt(static_cast<float>(i));
    Member("M" + std::to_string(i), {r * std::cos(a), 0, r * std::sin(a)}, i % 3 == 0 ? "team4" : "team3");
  }
  Ball("Npc", {6, 0, 1}, 0.45f, "Npc");
  Box("Building", {-8, 0, 0}, {2, 3, 6}, "Building");
  Box("Zone", {0, 0, 0}, {3, 1, 3}, "Area", true);
  const uint32_t teams = LayerMask::GetMask({"team3", "team4"}), team4 = LayerMask::GetMask({"team4"});
  auto ask = [&] {
    std::vector<std::string> out;
    auto names = [&](const std::vector<Collider*>& cs) {
      std::string s;
      for (Collider* c : cs) s += c->gameObject()->name() + " ";
      return s;
    };
    for (float radius : {0.5f, 2.0f, 9.0f})
      for (uint32_t mask : {teams, team4, kAllLayers})
        out.push_back(names(Physics::OverlapSphere({0.3f, 0, 0.2f}, radius, mask)));
    for (const Vector3& dir : {Vector3(1, 0, 0), Vector3(-1, 0, 0.3f), Vector3(0, 0, 1)})
      for (uint32_t mask : {teams, team4, kAllLayers}) {
        RaycastHit hit;
        out.push_back(Physics::Raycast({-12, 0, 0.1f}, dir, hit, 30.0f, mask)
                          ? hit.collider->gameObject()->name() + " " + std::to_string(hit.distance)
                          : "none");
        for (const RaycastHit& h : Physics::RaycastAll({0, 0, -9}, dir + Vector3(0, 0, 1), 20.0f, mask))
          out.back() += " " + h.collider->gameObject()->name() + std::to_string(h.distance);
      }
    return out;
  };
  for (bool grid : {true, false}) {
    world->settings.queryGrid = grid;
    world->settings.crowdOwnPath = false;
    Steps(1);
    EXPECT_EQ(world->LastStepStats().proxies, 33);
    const std::vector<std::string> box2d = ask();
    world->settings.crowdOwnPath = true;
    Steps(1);
    EXPECT_EQ(world->LastStepStats().proxies, 3) << "members are still in Box2D's broad phase";
    EXPECT_EQ(ask(), box2d) << (grid ? "grid" : "tree");
  }
}

// Taken into a crowd, then released: in and out of Box2D with its velocity and place, its old
// contacts ended once, its new ones begun.
TEST_F(CrowdOwnPathTest, AMemberThatChangesTeamMovesBetweenBox2DAndTheOwnPathCleanly) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {6, 1, 6}, "Area", true);
  auto* log = zone->AddComponent<HookRecorder>();
  GameObject* walker = Ball("Walker", {0, 0, 0}, 0.45f, "Npc");
  Rigidbody* rb = walker->GetComponent<Rigidbody>();
  Member("Crowd", {0, 0, -20});
  rb->set_velocity({0.5f, 0, 0});
  Steps(2);
  ASSERT_EQ(log->Count("TE:Walker"), 1);
  EXPECT_EQ(world->LastStepStats().members, 1);

  walker->layer = Layers::NameToLayer("team3");
  const Vector3 before = rb->position();
  const int stays = log->Count("TS:Walker");
  Steps(1);
  EXPECT_EQ(log->Count("TX:Walker"), 1) << "the zone still holds a member it can no longer see";
  EXPECT_EQ(world->LastStepStats().members, 2);
  EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rb->position().x, before.x + 0.5f * Time::fixedDeltaTime, 1e-4f);
  Steps(5);
  EXPECT_EQ(log->Count("TS:Walker"), stays) << "stays after the exit";

  walker->layer = Layers::NameToLayer("Npc");
  Steps(1);
  EXPECT_EQ(log->Count("TE:Walker"), 2) << "back in Box2D, the zone sees it again";
  EXPECT_EQ(world->LastStepStats().members, 1);
  EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rb->position().x, before.x + 7 * 0.5f * Time::fixedDeltaTime, 1e-3f);
}

TEST_F(CrowdOwnPathTest, ADestroyedMemberLeavesNothingBehind) {
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 6; ++i) crowd.push_back(Ball("M", {0.8f * static_cast<float>(i), 0, 0}, 0.45f, "team3"));
  Steps(1);
  const uint32_t mask = LayerMask::GetMask({"team3"});
  ASSERT_EQ(Physics::OverlapSphere(Vector3::zero, 9.0f, mask).size(), 6u);  // the grid of members is built
  for (int i = 0; i < 3; ++i) Object::DestroyImmediate(crowd[static_cast<size_t>(i)]);
  // Between steps: neither the tree's helpers nor the grid may hand out a freed collider.
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 9.0f, mask).size(), 3u);
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 1.0f, mask).size(), 0u);
  EXPECT_EQ(Physics::RaycastAll({-5, 0, 0}, Vector3::right, 20.0f, mask).size(), 3u);
  Object::DestroyImmediate(crowd[3]->GetComponent<Rigidbody>());  // the collider stays, as a static
  Steps(2);
  EXPECT_EQ(world->LastStepStats().members, 2);
  EXPECT_EQ(Physics::RaycastAll({-5, 0, 0}, Vector3::right, 20.0f, mask).size(), 3u);
}

}  // namespace
}  // namespace engine::test
