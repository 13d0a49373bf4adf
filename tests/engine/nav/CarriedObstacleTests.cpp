#include "NavTestWorld.h"

namespace engine::navtest {
namespace {

using CarriedObstacle = NavWorldTest;

// An obstacle on the agent's own object travels with it. It must never shove its own agent (a
// leader carrying one ran five times its speed), yet others must still keep out of its radius.
TEST_F(CarriedObstacle, NeverShovesItsOwnAgentButStillKeepsOthersAway) {
  Ground(Vector3::zero, Vector2(60, 60));
  NavMeshAgent* leader = Agent(Vector3(-20, 0, 0), "Leader");
  leader->speed = 6.0f;
  leader->acceleration = 60.0f;
  auto* carried = leader->gameObject()->AddComponent<NavMeshObstacle>();
  carried->radius = 2.0f;
  NavMeshAgent* other = Agent(Vector3(0, 0, -12), "Other");
  ASSERT_TRUE(nav->Build());
  ASSERT_TRUE(leader->SetDestination(Vector3(20, 0, 0)));
  ASSERT_TRUE(other->SetDestination(Vector3(0, 0, 12)));

  Vector3 last = leader->transform()->position();
  float fastest = 0.0f, closest = Mathf::Infinity;
  Run(0.5f);  // up to speed
  last = leader->transform()->position();
  RunUntil(
      5.0f, [] { return false; },
      [&] {
        const Vector3 p = leader->transform()->position();
        fastest = std::max(fastest, Vector3(p.x - last.x, 0, p.z - last.z).magnitude() / kFrame);
        last = p;
        const Vector3 d = other->transform()->position() - p;
        closest = std::min(closest, Vector3(d.x, 0, d.z).magnitude());
      });
  EXPECT_LE(fastest, leader->speed * 1.05f) << "metres per second in one frame";
  EXPECT_GT(closest, carried->radius + other->radius - 0.3f) << "the other walker kept out of the obstacle's reach";
}

}  // namespace
}  // namespace engine::navtest
