// The crowd scenario: N pedestrians (circles of 0.35 m) in 10 crowds among 60 buildings, each one
// steering every step toward a slot in a ring around its crowd's leader, who walks a circle.
// The same scenario runs on our physics layer and directly on Box2D, per body-step. The overhead
// ratio that counts is bench_crowd's, on the game's own crowd.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr int kCrowds = 10;
constexpr int kBuildings = 60;
constexpr float kRadius = 0.35f;
constexpr float kMaxSpeed = 6.0f;      // m/s
constexpr float kLeaderOrbit = 30.0f;  // m
constexpr float kLeaderTurn = 0.15f;   // rad/s: about 4.5 m/s along the orbit
constexpr float kDt = 0.02f;
constexpr int kWarmupSteps = 150;  // the crowds gather before timing starts

// Deterministic layout, the same for both versions.
struct Layout {
  struct Building {
    float x, z, sx, sz;
  };
  std::vector<Building> buildings;
  float crowdX[kCrowds], crowdZ[kCrowds];

  Layout() {
    uint32_t s = 12345;
    auto next = [&s] {
      s = s * 1664525u + 1013904223u;
      return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kBuildings; ++i) {
      int gx = i % 10, gz = i / 10;
      buildings.push_back({gx * 45.0f - 200.0f + next() * 10.0f, gz * 45.0f - 110.0f + next() * 10.0f,
                           8.0f + next() * 12.0f, 8.0f + next() * 12.0f});
    }
    for (int k = 0; k < kCrowds; ++k) {
      crowdX[k] = (k % 5) * 80.0f - 160.0f;
      crowdZ[k] = (k / 5) * 90.0f - 45.0f;
    }
  }
};
const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

struct Leader {
  float x, z;
};
Leader LeaderAt(int crowd, float t) {
  const Layout& l = TheLayout();
  float a = kLeaderTurn * t + crowd * 0.7f;
  return {l.crowdX[crowd] + kLeaderOrbit * std::cos(a), l.crowdZ[crowd] + kLeaderOrbit * std::sin(a)};
}

// The follower rule: a slot in a ring around the leader, approached at up to kMaxSpeed.
void Steer(int index, float px, float pz, const Leader* leaders, float& vx, float& vz) {
  const int crowd = index % kCrowds, rank = index / kCrowds;
  const float angle = rank * 2.39996323f;  // golden angle spreads the slots evenly
  const float ring = 1.2f + 0.4f * std::sqrt(static_cast<float>(rank));
  const float tx = leaders[crowd].x + ring * std::cos(angle) - px;
  const float tz = leaders[crowd].z + ring * std::sin(angle) - pz;
  const float d = std::sqrt(tx * tx + tz * tz);
  if (d < 1e-4f) {
    vx = vz = 0.0f;
    return;
  }
  const float speed = std::fmin(kMaxSpeed, d * 3.0f);
  vx = tx / d * speed;
  vz = tz / d * speed;
}

void StartPosition(int index, float& x, float& z) {
  Leader leaders[kCrowds];
  for (int k = 0; k < kCrowds; ++k) leaders[k] = LeaderAt(k, 0.0f);
  const int crowd = index % kCrowds, rank = index / kCrowds;
  const float angle = rank * 2.39996323f, ring = 1.2f + 0.45f * std::sqrt(static_cast<float>(rank));
  x = leaders[crowd].x + ring * std::cos(angle);
  z = leaders[crowd].z + ring * std::sin(angle);
}

// ---------------------------------------------------------------- our layer

struct EngineCrowd {
  engine::Engine engine;
  engine::PhysicsWorld* world = nullptr;
  std::vector<engine::Transform*> transforms;
  std::vector<engine::Rigidbody*> bodies;
  float time = 0.0f;
  bool queries = false;  // rebuild the overlap grid after each step, as the first query would

  explicit EngineCrowd(int n) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    world = engine::PhysicsWorld::Install(engine);
    for (auto& b : TheLayout().buildings) {
      auto* go = engine::GameObject::Create("Building");
      go->transform()->set_position({b.x, 0.0f, b.z});
      go->AddComponent<engine::BoxCollider>()->set_size({b.sx, 12.0f, b.sz});
    }
    for (int i = 0; i < n; ++i) {
      auto* go = engine::GameObject::Create("Pedestrian");
      float x, z;
      StartPosition(i, x, z);
      go->transform()->set_position({x, 0.0f, z});
      go->AddComponent<engine::SphereCollider>()->set_radius(kRadius);
      auto* rb = go->AddComponent<engine::Rigidbody>();
      rb->set_freezeRotation(true);
      transforms.push_back(go->transform());
      bodies.push_back(rb);
    }
    for (int i = 0; i < kWarmupSteps; ++i) Step();
  }

  void Step() {
    time += kDt;
    Leader leaders[kCrowds];
    for (int k = 0; k < kCrowds; ++k) leaders[k] = LeaderAt(k, time);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Vector3 p = transforms[i]->position();
      float vx, vz;
      Steer(static_cast<int>(i), p.x, p.z, leaders, vx, vz);
      bodies[i]->set_velocity({vx, 0.0f, vz});
    }
    world->Step(kDt);
    if (queries) world->RebuildQueryGrid();
  }
};

// ---------------------------------------------------------------- raw Box2D

struct RawCrowd {
  struct Pose {
    float x, y, z;
  };
  b2World world{b2Vec2(0.0f, 0.0f)};
  std::vector<b2Body*> bodies;
  std::vector<Pose> poses;  // what the game reads: positions written back after each step
  float time = 0.0f;

  explicit RawCrowd(int n) {
    world.SetContinuousPhysics(engine::PhysicsSettings{}.continuousCollision);  // same solver settings as ours
    for (auto& b : TheLayout().buildings) {
      b2BodyDef def;
      def.position.Set(b.x, b.z);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(0.5f * b.sx, 0.5f * b.sz);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.0f;
      body->CreateFixture(&fd);
    }
    for (int i = 0; i < n; ++i) {
      float x, z;
      StartPosition(i, x, z);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x, z);
      def.fixedRotation = true;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1.0f;
      fd.friction = 0.1f;
      body->CreateFixture(&fd);
      b2MassData md;
      body->GetMassData(&md);
      md.mass = 1.0f;
      body->SetMassData(&md);
      bodies.push_back(body);
      poses.push_back({x, 0.0f, z});
    }
    for (int i = 0; i < kWarmupSteps; ++i) Step();
  }

  void Step() {
    time += kDt;
    Leader leaders[kCrowds];
    for (int k = 0; k < kCrowds; ++k) leaders[k] = LeaderAt(k, time);
    for (size_t i = 0; i < bodies.size(); ++i) {
      float vx, vz;
      Steer(static_cast<int>(i), poses[i].x, poses[i].z, leaders, vx, vz);
      bodies[i]->SetLinearVelocity(b2Vec2(vx, vz));
    }
    world.Step(kDt, 8, 3);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const b2Vec2& p = bodies[i]->GetPosition();
      poses[i].x = p.x;
      poses[i].z = p.y;
    }
  }
};

// The benchmark library runs each function more than once; a crowd is gathered once per size
// and kept (one engine at a time) rather than gathered again for every run.
template <class Crowd>
Crowd& Gathered(int n) {
  static std::unique_ptr<Crowd> kept;
  static int keptSize = 0;
  if (!kept || keptSize != n) {
    kept.reset();
    kept = std::make_unique<Crowd>(n);
    keptSize = n;
  }
  return *kept;
}

template <class Crowd>
void RunCrowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Crowd* crowd = &Gathered<Crowd>(n);
  for (auto _ : state) crowd->Step();
  state.counters["us_per_body_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-6,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CrowdStep(benchmark::State& state) { RunCrowd<EngineCrowd>(state); }
void BM_CrowdStepRawBox2D(benchmark::State& state) { RunCrowd<RawCrowd>(state); }
BENCHMARK(BM_CrowdStep)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdStepRawBox2D)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A pedestrian looking for its two nearest neighbours within 1 m, in the gathered crowds.
void BM_OverlapSphereNonAlloc2(benchmark::State& state) {
  EngineCrowd& crowd = Gathered<EngineCrowd>(2000);
  crowd.world->settings.queryGrid = true;
  engine::Collider* out[2];
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const Vector3 p = crowd.transforms[i]->position();
    found += engine::Physics::OverlapSphereNonAlloc(p, 1.0f, out, 2);
    benchmark::DoNotOptimize(out);
    i = (i + 1) % crowd.transforms.size();
  }
  state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereNonAlloc2)->Unit(benchmark::kMicrosecond);

// The same queries on Box2D's tree, for comparison.
void BM_OverlapSphereNonAlloc2Tree(benchmark::State& state) {
  EngineCrowd& crowd = Gathered<EngineCrowd>(2000);
  crowd.world->settings.queryGrid = false;
  engine::Collider* out[2];
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const Vector3 p = crowd.transforms[i]->position();
    found += engine::Physics::OverlapSphereNonAlloc(p, 1.0f, out, 2);
    benchmark::DoNotOptimize(out);
    i = (i + 1) % crowd.transforms.size();
  }
  state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereNonAlloc2Tree)->Unit(benchmark::kMicrosecond);

// What the first small query after a step pays: the grid over the whole crowd and the buildings.
void BM_QueryGridRebuild(benchmark::State& state) {
  EngineCrowd& crowd = Gathered<EngineCrowd>(static_cast<int>(state.range(0)));
  crowd.world->settings.queryGrid = true;
  for (auto _ : state) crowd.world->RebuildQueryGrid();
}
BENCHMARK(BM_QueryGridRebuild)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
