#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGround.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine::navtest {

/// The smallest world the navigation tests need: an engine with the module and helpers to lay
/// out ground, buildings and walkers.
class NavWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetForTests();
    nav = NavSystem::Install(engine);
    RegisterPhysicsComponents();  // walls and buildings are box colliders
  }

  GameObject* Ground(Vector3 center, Vector2 size, const std::string& name = "Ground") {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(center);
    go->AddComponent<NavMeshGround>()->size = size;
    return go;
  }

  /// A building as the game makes one: a carving box obstacle.
  NavMeshObstacle* Building(Vector3 center, Vector3 size, float yawDegrees = 0.0f) {
    GameObject* go = GameObject::Create("Building");
    go->layer = Layers::NameToLayer("Building");
    go->transform()->set_position(center);
    go->transform()->set_eulerAngles(Vector3(0, yawDegrees, 0));
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->carving = true;
    o->size = size;
    return o;
  }

  NavMeshAgent* Agent(Vector3 at, const std::string& name = "Walker") {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    return go->AddComponent<NavMeshAgent>();
  }

  /// Ticks 60 Hz frames until `done` or `seconds` of game time; returns the time it took
  /// (infinite when it never happened).
  float RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (float t = 0.0f; t < seconds; t += kFrame) {
      engine.Tick(kFrame);
      if (each) each();
      if (done()) return t + kFrame;
    }
    return Mathf::Infinity;
  }
  void Run(float seconds) {
    RunUntil(seconds, [] { return false; });
  }

  static bool Arrived(const NavMeshAgent* a, const Vector3& target, float within = 0.3f) {
    Vector3 d = a->transform()->position() - target;
    return Vector3(d.x, 0, d.z).magnitude() < within && a->velocity().magnitude() < 0.05f;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  NavSystem* nav = nullptr;
};

}  // namespace engine::navtest
