/*
 * Drives bodies, character controllers and static colliders through their scene objects, then
 * checks where they end up and what spatial queries find. The tests build objects, write
 * transforms, velocities or moves, and call Steps before checking the outcome, since the
 * simulation picks up changes and writes results back as it steps. A step lasts 0.02 s, which the
 * expected distances depend on. Motion stays in the ground plane, and heights come from the
 * transforms.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

// Adds nothing to the inherited fixture; GoogleTest takes the suite name from this class.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ACharacterSlidesAlongAWallAndCannotPassIt) {
  Box("Wall", {2, 0, 0}, {1, 3, 40}, "Wall");  // west face at x = 1.5
  auto* hero = GameObject::Create("Hero");
  hero->transform()->set_position({0, 0.5f, 0});
  auto* cc = hero->AddComponent<CharacterController>();
  cc->set_radius(0.5f);
  // The moves ask for 10 m on both axes. The wall face at 1.5 less the 0.5 radius stops x at 1.0,
  // while z must keep nearly its full 10 m.
  for (int i = 0; i < 100; ++i) {
    cc->Move({0.1f, 0, 0.1f});
    Steps(1);
  }
  Vector3 p = hero->transform()->position();
  EXPECT_LE(p.x, 1.0f + 0.02f);
  EXPECT_GT(p.z, 9.0f) << "kept its speed along the wall";
  EXPECT_FLOAT_EQ(p.y, 0.5f) << "heights are the transform's own";
  EXPECT_TRUE(cc->isGrounded());

  // One move of 5 m is longer than the wall is thick (1 m), so testing the end position alone
  // would let the hero land on the far side.
  for (int i = 0; i < 20; ++i) {
    cc->Move({5, 0, 0});  // 250 m/s into the wall
    Steps(1);
  }
  EXPECT_LE(hero->transform()->position().x, 1.0f + 0.02f);
  // Velocity reports the motion achieved, not the motion asked for.
  EXPECT_NEAR(cc->velocity().x, 0.0f, 0.5f);
}

TEST_F(BodyTest, ACharacterShovesALightBodyAside) {
  auto* hero = GameObject::Create("Hero");
  auto* cc = hero->AddComponent<CharacterController>();
  auto* npc = Ball("Npc", {1.2f, 0, 0.1f});
  // Fifty moves of 0.06 m ask for 3 m, so the 2.5 m check lets the pedestrian cost the hero less
  // than 0.5 m. The ball's 0.1 m offset in z makes the contact push it sideways too.
  for (int i = 0; i < 50; ++i) {
    cc->Move({0.06f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(hero->transform()->position().x, 2.5f);
  const Vector3 d = npc->transform()->position() - hero->transform()->position();
  EXPECT_GT(std::sqrt(d.x * d.x + d.z * d.z), 0.8f) << "the pedestrian was pushed, not walked through";
}

TEST_F(BodyTest, ADynamicBodyIsPushedOutOfABuilding) {
  Box("Building", {0, 0, 0}, {10, 12, 10}, "Building");
  // The ball starts inside, 1 m from the face at x = 5 and 4 m from the nearest z face. It must
  // leave by the shortest way, so x ends past 5 plus its 0.35 radius and z hardly changes.
  auto* npc = Ball("Npc", {4, 0.25f, 1});
  Steps(100);
  Vector3 p = npc->transform()->position();
  EXPECT_GE(p.x, 5.0f + 0.35f - 0.02f);
  EXPECT_NEAR(p.z, 1.0f, 0.2f);
  EXPECT_FLOAT_EQ(p.y, 0.25f);
}

TEST_F(BodyTest, GameCodeMovesBodiesAndStaticCollidersThroughTheirTransforms) {
  auto* npc = Ball("Npc", {0, 0, 0});
  auto* post = Box("Post", {10, 0, 0}, {1, 1, 1});
  Steps(1);
  npc->transform()->set_position({20, 1, 20});
  post->transform()->set_position({-10, 0, -10});
  post->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  Steps(1);
  Collider* out[2];
  // The query is at y = 0 and the body at y = 1, further apart than their radii reach, so a hit
  // shows that overlaps ignore height here.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({20, 0, 20}, 0.1f, out, 2), 1);
  EXPECT_EQ(out[0]->gameObject(), npc);
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({-10, 0, -10}, 0.1f, out, 2), 1);
  EXPECT_EQ(out[0]->gameObject(), post);
  EXPECT_FLOAT_EQ(npc->transform()->position().y, 1.0f);

  auto* rb = npc->GetComponent<Rigidbody>();
  rb->set_velocity({0, 7, 2});
  // The vertical part is dropped on assignment. The remaining 2 m/s over 10 steps of 0.02 s gives
  // the 0.4 m checked below.
  EXPECT_EQ(rb->velocity(), Vector3(0, 0, 2));
  Steps(10);
  EXPECT_NEAR(npc->transform()->position().z, 20.4f, 0.01f);
}

TEST_F(BodyTest, RotationIsWrittenBackUnlessFrozen) {
  auto* spinner = Box("Spinner", {0, 0, 0}, {2, 1, 0.5f});
  auto* rb = spinner->AddComponent<Rigidbody>();
  spinner->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
  rb->AddForce({0, 0, 0});
  Steps(1);
  // Kick one end: the box turns and its transform follows.
  auto* kicker = Ball("Kicker", {0.9f, 0, -2});
  kicker->GetComponent<Rigidbody>()->set_velocity({0, 0, 8});
  kicker->GetComponent<Rigidbody>()->set_mass(5);
  Steps(30);
  // DeltaAngle takes the short way round, so a yaw that wraps past 0 or 360 is not mistaken for a
  // large turn. Either direction counts.
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(30, spinner->transform()->eulerAngles().y)), 5.0f);
  rb->set_freezeRotation(true);
  const float yaw = spinner->transform()->eulerAngles().y;
  // The first hit may have shifted the box, so the kicker is placed 2 m behind its current z to
  // repeat the same run-up.
  kicker->transform()->set_position({0.9f, 0, spinner->transform()->position().z - 2});
  kicker->GetComponent<Rigidbody>()->set_velocity({0, 0, 8});
  Steps(30);
  EXPECT_NEAR(Mathf::DeltaAngle(yaw, spinner->transform()->eulerAngles().y), 0.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodiesPushAndSleepingBodiesWake) {
  auto* car = Box("Car", {0, 0, 0}, {2, 1, 4}, "Car");
  auto* carBody = car->AddComponent<Rigidbody>();
  carBody->set_isKinematic(true);
  auto* npc = Ball("Npc", {0, 0, 3});
  auto* npcBody = npc->GetComponent<Rigidbody>();
  npcBody->Sleep();
  EXPECT_TRUE(npcBody->IsSleeping());
  for (int i = 0; i < 25; ++i) {
    // The target advances 0.1 m per step and ends at 2.5. The car's front is 2 m ahead of its
    // centre, so the ball must finish beyond 4.5 plus most of its radius.
    carBody->MovePosition({0, 0, 0.1f * static_cast<float>(i + 1)});
    Steps(1);
  }
  EXPECT_NEAR(car->transform()->position().z, 2.5f, 0.01f);
  EXPECT_FALSE(npcBody->IsSleeping());
  EXPECT_GT(npc->transform()->position().z, 2.5f + 2.0f + 0.3f);
  EXPECT_EQ(carBody->velocity(), Vector3::zero) << "a kinematic move lasts one step";
}

TEST_F(BodyTest, BadSizesAndPositionsAreRefusedWithOneLogLineNamingTheObject) {
  // Boxes use size and spheres use radius; the other value is ignored.
  struct Case {
    const char* name;
    bool sphere;
    Vector3 size;
    float radius;
  };
  const Case cases[] = {{"ZeroBox", false, {0, 1, 1}, 0},  {"NegativeBox", false, {-2, 1, 1}, 0},
                        {"NanBox", false, {NAN, 1, 1}, 0}, {"HugeBox", false, {INFINITY, 1, 1}, 0},
                        {"ZeroBall", true, {}, 0.0f},      {"NegativeBall", true, {}, -1.0f},
                        {"NanBall", true, {}, NAN}};
  auto* ok = Ball("Fine", {0, 0, -5});
  float x = 0;
  for (const Case& k : cases) {
    const int before = Log::Count(LogLevel::Warning);
    auto* go = GameObject::Create(k.name);
    // Spacing of 5 m keeps the 1 m query below from reaching a neighbour.
    go->transform()->set_position({x += 5, 0, 0});
    if (k.sphere)
      go->AddComponent<SphereCollider>()->set_radius(k.radius);
    else
      go->AddComponent<BoxCollider>()->set_size(k.size);
    go->AddComponent<Rigidbody>();
    // Two steps show that the warning is not repeated. Objects from earlier cases are still
    // present, so a late warning from one of them would break the count too.
    Steps(2);
    EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1) << k.name;
    EXPECT_NE(Log::Lines().back().text.find(k.name), std::string::npos) << Log::Lines().back().text;
    Collider* out[2];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({x, 0, 0}, 1.0f, out, 2), 0) << k.name;
  }
  // A corrupt position leaves the body where it was.
  const int before = Log::Count(LogLevel::Warning);
  ok->transform()->set_position({NAN, 0, 0});
  Steps(2);
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  EXPECT_NE(Log::Lines().back().text.find("Fine"), std::string::npos);
  // A finite position is written back before the query, which must find the ball at its starting
  // place.
  ok->transform()->set_position({0, 0, -5});
  Steps(1);
  Collider* out[2];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, -5}, 0.1f, out, 2), 1);
  // A fixed size brings the collider back.
  auto* fixed = GameObject::Find("ZeroBall");
  fixed->GetComponent<SphereCollider>()->set_radius(0.5f);
  Steps(1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(fixed->transform()->position(), 0.1f, out, 2), 1);
}

TEST_F(BodyTest, BoundsAndClosestPointUseTheScaledOutline) {
  auto* go = Box("Crate", {10, 2, 0}, {2, 4, 1});
  go->transform()->set_localScale({2, 1, 1});
  auto* box = go->GetComponent<BoxCollider>();
  Bounds b = box->bounds();
  EXPECT_EQ(b.center, Vector3(10, 2, 0));
  // Scale doubles the x size to 4, giving a half-width of 2, so the box spans x 8 to 12 and y 0 to
  // 4. Outside points clamp to those faces and inside points come back unchanged.
  EXPECT_EQ(b.extents, Vector3(2, 2, 0.5f));
  EXPECT_EQ(box->ClosestPoint({20, 9, 0.2f}), Vector3(12, 4, 0.2f));
  EXPECT_EQ(box->ClosestPoint({10.5f, 1, 0}), Vector3(10.5f, 1, 0));
  Steps(1);
  Collider* out[2];
  // Without the scale the face would be at x = 11, out of reach of this query.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({11.9f, 0, 0}, 0.05f, out, 2), 1) << "scale reaches the physics";
}

TEST_F(BodyTest, DebugLinesOutlineEveryCollider) {
  Box("Building", {0, 3, 0}, {4, 6, 4});
  Ball("Npc", {5, 0, 0});
  Box("Zone", {-5, 0, 0}, {2, 1, 2}, "Area", true);
  Steps(1);
  std::vector<DebugLine> lines;
  world->DebugLines(lines);
  // Four lines for a box, sixteen for the ball and four for the trigger, which is outlined as
  // well.
  EXPECT_EQ(lines.size(), 4u + 16u + 4u);
  int atBuildingHeight = 0;
  // The comparison adds 1 or 0. Outlines are drawn at the collider's centre height, and only the
  // building is centred at 3.
  for (auto& l : lines) atBuildingHeight += l.from.y == 3.0f;
  EXPECT_EQ(atBuildingHeight, 4);
}

}  // namespace
}  // namespace engine::test
