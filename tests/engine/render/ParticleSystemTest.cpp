/*
 * Drives particle systems through engine ticks or direct calls and checks counts, motion and stop
 * reports. Each test seeds the shared random generator first, so its particles repeat from run to
 * run. The fixture's factory puts a listener beside the system on one object, and the tests read
 * its counter to see when a stop was reported.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

using namespace engine;

namespace {

class StopListener : public Behaviour {
 public:
  int stopped = 0;
  void OnParticleSystemStopped() override { ++stopped; }
};
ENGINE_TEST_COMPONENT(StopListener);

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderComponents(); }
  ParticleSystem* Make() {
    auto* go = GameObject::Create("Fx");
    // Points at the listener of the latest system made; an earlier one is no longer reachable
    // through it.
    listener = go->AddComponent<StopListener>();
    auto* ps = go->AddComponent<ParticleSystem>();
    return ps;
  }
  void Run(float seconds, float dt = 0.02f) {
    // The small margin stops rounding in the summed `t` from adding a tick: 0.1 s at 0.02 s must
    // be five ticks, not six.
    for (float t = 0; t < seconds - 1e-4f; t += dt) e.Tick(dt);
  }
  Engine e;
  StopListener* listener = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, OneShotBurstLivesItsLifetimeThenReportsStoppedOnce) {
  Random::InitState(7);
  auto* ps = Make();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 30}, {0.2f, 10}};
  // Equal ends give every particle the same lifetime, so the counts below are exact.
  ps->startLifetimeMin = ps->startLifetimeMax = 1.0f;
  ps->Play();
  Run(0.1f);
  EXPECT_EQ(ps->particleCount(), 30);
  Run(0.2f);
  // At 0.3 s both bursts are out and none has aged 1 s: 30 + 10 = 40.
  EXPECT_EQ(ps->particleCount(), 40);
  EXPECT_TRUE(ps->isPlaying());
  Run(0.4f);  // the cycle is over at 0.5 s but particles live on
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(listener->stopped, 0);
  Run(0.6f);  // the second burst (emitted just after 0.2 s) dies just after 1.2 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(listener->stopped, 1);
  Run(0.5f);
  EXPECT_EQ(listener->stopped, 1) << "once per play";
}

TEST_F(ParticleSystemTest, LoopingRateEmitsSteadilyUntilStopThenDrains) {
  Random::InitState(7);
  auto* ps = Make();
  ps->rateOverTime = 50;
  ps->startLifetimeMin = ps->startLifetimeMax = 0.5f;
  ps->maxParticles = 1000;
  Run(2.0f);                                // played on awake; three cycles of one second
  EXPECT_NEAR(ps->particleCount(), 25, 1);  // rate times lifetime
  EXPECT_EQ(listener->stopped, 0);
  ps->Stop();
  // A stopped system no longer counts as playing while its last particles live on; the listener is
  // checked only once they are gone.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  Run(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(listener->stopped, 1);

  ps->maxParticles = 10;
  ps->Play();
  Run(1.0f);
  EXPECT_EQ(ps->particleCount(), 10) << "capped";
  // Passing true removes the live particles at once. The second report is read after one more
  // tick.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  e.Tick(0.02f);
  EXPECT_EQ(listener->stopped, 2);
}

TEST_F(ParticleSystemTest, ShapeSpeedGravityAndOverLifetimeValues) {
  Random::InitState(3);
  auto* ps = Make();
  ps->playOnAwake = false;
  ps->transform()->set_position(Vector3(10, 0, 0));
  ps->shape = ParticleShape::Sphere;
  ps->radius = 1.0f;
  ps->shapeScale = Vector3(2, 2, 2);
  ps->startSpeedMin = ps->startSpeedMax = 4.0f;
  ps->startSizeMin = 0.5f, ps->startSizeMax = 1.0f;
  ps->startSizeMultiplier = 2.0f;
  ps->gravityModifier = 1.0f;
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    EXPECT_LE((p.position - Vector3(10, 0, 0)).magnitude(), 2.0f + 1e-4f);  // radius times scale
    EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-3f);
    // The multiplier applies to both ends of the range: 0.5 * 2 = 1 and 1 * 2 = 2.
    EXPECT_GE(p.size, 1.0f);
    EXPECT_LE(p.size, 2.0f);
  }
  const Vector3 v0 = ps->particles()[0].velocity;
  ps->Simulate(0.5f);
  // Half a second of full gravity takes 4.905 off the upward speed.
  EXPECT_NEAR(ps->particles()[0].velocity.y, v0.y - 9.81f * 0.5f, 1e-3f);

  ps->Clear();
  ps->shape = ParticleShape::Box;
  ps->boxSize = Vector3(4, 0, 0);
  ps->shapeScale = Vector3::one;
  ps->transform()->set_eulerAngles(Vector3(-90, 0, 0));  // box emits along +z: now straight up
  ps->Emit(50);
  for (const Particle& p : ps->particles()) {
    // The box is centred on the object, so a width of 4 reaches 2 to either side of x = 10.
    EXPECT_LE(std::fabs(p.position.x - 10.0f), 2.0f + 1e-4f);
    EXPECT_NEAR(p.velocity.normalized().y, 1.0f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  auto positions = [&] {
    Random::InitState(42);
    auto* ps = Make();
    ps->rateOverTime = 40;
    ps->gravityModifier = 0.5f;
    Run(0.5f);
    std::vector<Vector3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    // Removed before the second run, so that it isn't ticked there and can't draw from the same
    // random sequence as the new system.
    Object::DestroyImmediate(ps->gameObject());
    return out;
  };
  const auto a = positions(), b = positions();
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}
