/*
 * Gives each physics test a fresh engine with a physics world installed, plus helpers to fill and
 * advance it. Tests place boxes and balls on named layers, call Steps to let the physics run, then
 * read positions or the hook events that a recorder component has logged.
 */
#pragma once
// A small world per test: one engine, the physics installed, layer names from the committed assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// Writes every trigger and collision hook it gets as "TE:Other", "TS:…", "TX:…", "CE:…", "CX:…".
class HookRecorder : public Behaviour {
 public:
  std::vector<std::string> events;
  // Matches whole entries over the recorder's lifetime, so a second entry by Walker makes
  // "TE:Walker" count 2, and objects sharing a name are counted together.
  int Count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
  void OnTriggerEnter(Collider* o) override { events.push_back("TE:" + o->gameObject()->name()); }
  void OnTriggerStay(Collider* o) override { events.push_back("TS:" + o->gameObject()->name()); }
  void OnTriggerExit(Collider* o) override { events.push_back("TX:" + o->gameObject()->name()); }
  void OnCollisionEnter(Collider* o) override { events.push_back("CE:" + o->gameObject()->name()); }
  void OnCollisionExit(Collider* o) override { events.push_back("CX:" + o->gameObject()->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The asset root must be set before the layers reload, and the helpers' NameToLayer lookups
  // depend on that reload.
  PhysicsTest() {
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Layers::Reload();
    Log::ResetForTests();
    world = PhysicsWorld::Install(engine);
  }

  // Each tick advances time by exactly one fixed timestep; zero or a negative n does nothing.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(Time::fixedDeltaTime);
  }

  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, const char* layer = "Default",
                  bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->layer = Layers::NameToLayer(layer);
    go->transform()->set_position(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    return go;
  }

  GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.35f, const char* layer = "Default",
                   bool dynamic = true) {
    auto* go = GameObject::Create(name);
    go->layer = Layers::NameToLayer(layer);
    go->transform()->set_position(pos);
    go->AddComponent<SphereCollider>()->set_radius(radius);
    // Without a Rigidbody the ball is a static collider, as every Box is until a test adds one.
    if (dynamic) go->AddComponent<Rigidbody>()->set_freezeRotation(true);
    return go;
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
};

}  // namespace engine::test
