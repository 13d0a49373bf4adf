// The game's own crowd at 750, 2,000, 5,000 and 10,000 agents: GameMini headless, the match
// readied, pedestrians walking the streets and the ten leaders topped up with followers, the
// ring running. Every whole frame is timed (physics, agents, AI, navigation, the ring), so the
// figures are the match logic per frame and per 1,000 agents.
//
// The crowds play as config/layers.json has them (each team's members kept apart by the crowd
// separation); a second run at each size keeps every pair in Box2D instead, and a third takes
// members out of Box2D altogether (PhysicsSettings::crowdOwnPath), for the gain and for how the
// crowds look either way.
//
// The same bodies then run twice more at 2,000 agents, taken from the gathered match: once on our
// physics layer and once written directly on Box2D with every pair in its contacts, both steered by
// the same code (followers by the follow rule, pedestrians walking, leaders on a loop). Their ratio
// is what our layer costs, or saves.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/MatchBenchScene.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/utils/MyRandom.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSeed = 20240611;
constexpr float kPedestrianShare = 0.4f;  // of the agents; the rest follow the ten leaders
constexpr int kGatherFrames = 150;        // the new followers reach their leaders first
constexpr int kRatioAgents = 2000;

// ---------------------------------------------------------------- the match crowd

struct CrowdLook {
  double nearestMember = 0;  // mean distance from a follower to the nearest follower of its crowd, m
  double followSpeed = 0;    // mean speed of the followers, m/s
  double leaderLag = 0;      // mean distance from a follower to its leader, m
  double heldUp = 0;         // share of followers that have not moved for half a second
};

struct SizeFigures {
  int agents = 0, followers = 0, pedestrians = 0, leaders = 0;
  bool box2dOnly = false;     // every pair kept apart by Box2D, the crowd separation off
  bool spreadChecks = false;  // NpcAgent::spreadContactChecks on
  bool ownPath = false;       // PhysicsSettings::crowdOwnPath on: members out of Box2D
  std::vector<double> frameMs;
  CrowdLook look;
  PhysicsStepStats physics;  // summed over the sampled steps
  int physicsSamples = 0;
  double physicsMs = 0, agentsMs = 0, navMs = 0;
  // Per frame, for the tail: frames at 60 Hz carry one 50 Hz physics step or none.
  std::vector<double> physicsFrameMs, agentsFrameMs, stepFrameMs, idleFrameMs;
};

std::vector<NpcAgent*> Followers(const AgentManager& registry) {
  std::vector<NpcAgent*> out;
  for (auto& ref : registry.leaderList)
    if (PlayerAgent* l = ref.get(); l && l->childRoot.get())
      for (NpcAgent* n : l->childRoot->gameObject()->GetComponentsInChildren<NpcAgent>(false))
        if (n->leader.get() == l) out.push_back(n);
  return out;
}

CrowdLook LookAt(const AgentManager& registry) {
  CrowdLook look;
  int counted = 0;
  for (auto& ref : registry.leaderList) {
    PlayerAgent* l = ref.get();
    if (!l || !l->childRoot.get()) continue;
    std::vector<Vector3> at;
    for (NpcAgent* n : l->childRoot->gameObject()->GetComponentsInChildren<NpcAgent>(false))
      if (n->leader.get() == l) {
        at.push_back(n->transform()->position());
        if (Rigidbody* b = n->body.get()) look.followSpeed += b->velocity().magnitude();
        look.leaderLag += Vector3::Distance(at.back(), l->transform()->position());
        look.heldUp += n->_heldUpTime >= 0.5f ? 1.0 : 0.0;
      }
    for (size_t i = 0; i < at.size() && at.size() > 1; ++i) {
      float best = 1e9f;
      for (size_t j = 0; j < at.size(); ++j)
        if (i != j) best = std::min(best, (at[i] - at[j]).sqrMagnitude());
      look.nearestMember += std::sqrt(best);
    }
    counted += static_cast<int>(at.size());
  }
  if (counted > 0) {
    look.nearestMember /= counted;
    look.followSpeed /= counted;
    look.leaderLag /= counted;
    look.heldUp /= counted;
  }
  return look;
}

// Brings the readied match to `agents` people: pedestrians from the street spawner, the rest
// shared among the leaders.
void Populate(LevelManager& level, AgentManager& registry, int agents) {
  const int pedestrians = static_cast<int>(agents * kPedestrianShare);
  const int walking = static_cast<int>(registry.walkNpcList.size());
  if (pedestrians > walking) level.CreateStrangers(pedestrians - walking, true);
  const int leaders = static_cast<int>(registry.leaderList.size());
  const int present = leaders + static_cast<int>(registry.walkNpcList.size() + Followers(registry).size());
  const int wanted = std::max(0, agents - present);
  int k = 0;
  for (auto& ref : registry.leaderList)
    if (PlayerAgent* l = ref.get()) {
      const int share = wanted / std::max(leaders, 1) + (k++ < wanted % std::max(leaders, 1) ? 1 : 0);
      registry.CreateFollowersToLeader(l, share, false, false);
    }
}

struct Snapshot;  // the bodies of the gathered match, for the ratio
void TakeSnapshot(Snapshot& out);

SizeFigures RunSize(int agents, int frames, bool box2dOnly, Snapshot* snapshot, bool spreadChecks = false,
                    bool ownPath = false) {
  SizeFigures fig;
  fig.box2dOnly = box2dOnly;
  fig.spreadChecks = spreadChecks;
  fig.ownPath = ownPath;
  NpcAgent::spreadContactChecks = spreadChecks;
  Engine engine;
  Random::InitState(1);  // the launcher's default engine seed: every run walks the same crowd
  // The game's own generator reseeds from the clock unless told otherwise (as headless matches
  // are): counted seeds give every run, and every size whatever ran before it, the same crowd.
  auto draws = std::make_shared<uint32_t>(0);
  QorUtils::MyRandom::SetTimeSeedSource([draws] { return static_cast<int>((++*draws * 0x9E3779B9u) & 0x7fffffffu); });
  QorUtils::MyRandom::ResetSeed();
  matchbench::InstallModules(engine);
  GameSave::Data() = GameSave::SaveData();
  if (!SceneManager::LoadSceneImmediate("GameMini")) return fig;
  engine.Tick(kFrame);
  LevelManager* level = LevelManager::Instance();
  AgentManager* registry = AgentManager::Instance();
  if (!level || !registry) return fig;
  level->ReadyGame();
  level->UserReady = true;                           // the player's crowd takes part too
  level->MaxSpawnNpcAmount = 0;                      // the count stays where the benchmark puts it
  for (int i = 0; i < 90; ++i) engine.Tick(kFrame);  // past the one-second freeze
  if (box2dOnly)
    for (int layer = 0; layer < 32; ++layer) PhysicsWorld::Get()->SetLayerSeparatesItself(layer, false);
  if (ownPath) PhysicsWorld::Get()->settings.crowdOwnPath = true;
  Populate(*level, *registry, agents);
  for (int i = 0; i < kGatherFrames; ++i) engine.Tick(kFrame);
  if (snapshot) TakeSnapshot(*snapshot);

  fig.frameMs.reserve(static_cast<size_t>(frames));
  CrowdLook sum;
  int looks = 0;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(kFrame);
    fig.frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    engine.Tick(0.0f);  // closes the frame so its sections become readable
    fig.physicsMs += FrameStats::Last(StatSection::Physics);
    fig.agentsMs += FrameStats::Last(StatSection::Agents);
    fig.physicsFrameMs.push_back(FrameStats::Last(StatSection::Physics));
    fig.agentsFrameMs.push_back(FrameStats::Last(StatSection::Agents));
    (FrameStats::Last(StatSection::Physics) > 0.0 ? fig.stepFrameMs : fig.idleFrameMs).push_back(fig.frameMs.back());
    fig.navMs += FrameStats::Last(StatSection::Navigation);
    if (f % 10 == 0) {
      const PhysicsStepStats p = PhysicsWorld::Get()->LastStepStats();
      PhysicsStepStats& t = fig.physics;
      t.contacts += p.contacts, t.touching += p.touching, t.proxies += p.proxies, t.placed += p.placed;
      t.members += p.members, t.memberPairs += p.memberPairs, t.triggerPairs += p.triggerPairs;
      t.collideMs += p.collideMs, t.solveMs += p.solveMs, t.broadphaseMs += p.broadphaseMs;
      t.solveInitMs += p.solveInitMs, t.solveVelocityMs += p.solveVelocityMs, t.solvePositionMs += p.solvePositionMs;
      ++fig.physicsSamples;
    }
    if (f % 30 == 29) {
      const CrowdLook l = LookAt(*registry);
      sum.nearestMember += l.nearestMember, sum.followSpeed += l.followSpeed, sum.leaderLag += l.leaderLag;
      sum.heldUp += l.heldUp;
      ++looks;
    }
  }
  if (looks) fig.look = {sum.nearestMember / looks, sum.followSpeed / looks, sum.leaderLag / looks, sum.heldUp / looks};
  fig.followers = static_cast<int>(Followers(*registry).size());
  fig.pedestrians = static_cast<int>(registry->walkNpcList.size());
  fig.leaders = static_cast<int>(registry->leaderList.size());
  fig.agents = fig.followers + fig.pedestrians + fig.leaders;
  Resources::ClearCache();
  NpcAgent::spreadContactChecks = false;
  return fig;
}

// ---------------------------------------------------------------- the same bodies, twice

// What the gathered match's physics holds, in plain numbers.
struct Snapshot {
  struct StaticBox {
    float x, z, hx, hz, angle;
    int layer;
    bool trigger;
  };
  struct Walker {
    float x, z, radius, mass, drag;
    int layer;
    int leader;  // index into `leaders`, -1 for a pedestrian
    float vx, vz;
  };
  struct Leader {
    float x, z, radius;
    int layer;
    int amount;
  };
  std::vector<StaticBox> boxes;
  std::vector<Walker> walkers;
  std::vector<Leader> leaders;
};

void TakeSnapshot(Snapshot& out) {
  out = {};
  AgentManager* registry = AgentManager::Instance();
  std::vector<PlayerAgent*> leaders;
  for (auto& ref : registry->leaderList)
    if (PlayerAgent* l = ref.get()) {
      CharacterController* cc = l->controller.get();
      const Vector3 p = l->transform()->position();
      out.leaders.push_back({p.x, p.z, cc ? cc->radius() : 0.5f, l->gameObject()->layer, l->amount});
      leaders.push_back(l);
    }
  Engine* e = Engine::Get();
  for (int scene : {Engine::kDontDestroyOnLoadScene, e->activeSceneHandle()})
    for (Transform* root : e->Roots(scene))
      for (Collider* c : root->gameObject()->GetComponentsInChildren<Collider>(false)) {
        if (!c->isActiveAndEnabled() || dynamic_cast<CharacterController*>(c)) continue;
        Transform* t = c->transform();
        PlanarShape s;
        if (!c->Outline(t->lossyScale(), s)) continue;
        const Vector3 p = t->position();
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb) {
          if (s.kind != PlanarShape::Kind::Box) continue;  // the city's statics are boxes
          const float angle = plane::BodyAngle(t->rotation());
          float cx = s.cx, cz = s.cz;
          plane::Rotate(angle, cx, cz);
          out.boxes.push_back({p.x + cx, p.z + cz, s.hx, s.hz, angle, c->gameObject()->layer, c->isTrigger()});
          continue;
        }
        if (s.kind != PlanarShape::Kind::Circle || c->isTrigger() || rb->isKinematic()) continue;
        int leader = -1;
        if (auto* npc = rb->GetComponent<NpcAgent>(); npc && npc->leader.get())
          for (size_t i = 0; i < leaders.size(); ++i)
            if (leaders[i] == npc->leader.get()) leader = static_cast<int>(i);
        const Vector3 v = rb->velocity();
        out.walkers.push_back({p.x, p.z, s.radius, rb->mass(), rb->drag(), c->gameObject()->layer, leader, v.x, v.z});
      }
}

constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 5.0f;
constexpr float kLeaderSpeed = 4.5f;
constexpr float kLeaderLoop = 12.0f;  // radius of each leader's walk, m

// Leaders walk loops from where they stood; followers chase their leader by the follow rule;
// pedestrians keep walking, turning a quarter every few seconds.
struct Steering {
  const Snapshot& s;
  std::vector<float> leaderX, leaderZ;
  float time = 0.0f;
  explicit Steering(const Snapshot& snap) : s(snap), leaderX(snap.leaders.size()), leaderZ(snap.leaders.size()) {}

  void Advance() {
    time += kStep;
    for (size_t i = 0; i < s.leaders.size(); ++i) {
      const float a = time * kLeaderSpeed / kLeaderLoop + static_cast<float>(i);
      leaderX[i] = s.leaders[i].x + kLeaderLoop * (std::cos(a) - std::cos(static_cast<float>(i)));
      leaderZ[i] = s.leaders[i].z + kLeaderLoop * (std::sin(a) - std::sin(static_cast<float>(i)));
    }
  }
  // The new velocity of walker `i` at (x, z) moving at (vx, vz).
  void Walker(size_t i, float x, float z, float& vx, float& vz) const {
    const Snapshot::Walker& w = s.walkers[i];
    float dx, dz, ease = kStep * 5.0f;
    if (w.leader < 0) {
      const float a = static_cast<float>(i) * 2.4f + std::floor(time / 3.0f + static_cast<float>(i % 7)) * 1.5708f;
      dx = kWalkSpeed * std::cos(a);
      dz = kWalkSpeed * std::sin(a);
    } else {
      const int amount = s.leaders[static_cast<size_t>(w.leader)].amount;
      const float k = amount >= 50 ? 1.0f : 2.0f - static_cast<float>(amount) / 50.0f;
      dx = (leaderX[static_cast<size_t>(w.leader)] - x) * k;
      dz = (leaderZ[static_cast<size_t>(w.leader)] - z) * k;
      const float d = std::sqrt(dx * dx + dz * dz) / k;
      if (amount < 50 && d >= 2.0f) {
        const float f = 2.0f + (0.3f - 2.0f) * std::min(d / 15.0f, 1.0f);
        dx *= f, dz *= f;
      }
      ease *= k;
    }
    vx += (dx - vx) * ease;
    vz += (dz - vz) * ease;
  }
};

struct OursWorld {
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<Transform*> transforms;
  std::vector<Rigidbody*> bodies;
  std::vector<CharacterController*> leaders;
  Steering steer;

  explicit OursWorld(const Snapshot& s, bool ownPath = false) : steer(s) {
    world = PhysicsWorld::Install(engine);
    world->settings.crowdOwnPath = ownPath;
    for (const auto& b : s.boxes) {
      auto* go = GameObject::Create("Static");
      go->layer = b.layer;
      go->transform()->set_position({b.x, 0.0f, b.z});
      go->transform()->set_rotation(Quaternion::AngleAxis(-b.angle * Mathf::Rad2Deg, Vector3::up));
      auto* box = go->AddComponent<BoxCollider>();
      box->set_size({2.0f * b.hx, 4.0f, 2.0f * b.hz});
      box->set_isTrigger(b.trigger);
    }
    for (const auto& l : s.leaders) {
      auto* go = GameObject::Create("Leader");
      go->layer = l.layer;
      go->transform()->set_position({l.x, 0.0f, l.z});
      auto* cc = go->AddComponent<CharacterController>();
      cc->set_radius(l.radius);
      leaders.push_back(cc);
    }
    for (const auto& w : s.walkers) {
      auto* go = GameObject::Create("Walker");
      go->layer = w.layer;
      go->transform()->set_position({w.x, 0.0f, w.z});
      go->AddComponent<SphereCollider>()->set_radius(w.radius);
      auto* rb = go->AddComponent<Rigidbody>();
      rb->set_freezeRotation(true);
      rb->set_mass(w.mass);
      rb->set_drag(w.drag);
      rb->set_velocity({w.vx, 0.0f, w.vz});
      transforms.push_back(go->transform());
      bodies.push_back(rb);
    }
  }
  void Step() {
    steer.Advance();
    for (size_t i = 0; i < leaders.size(); ++i) {
      const Vector3 p = leaders[i]->transform()->position();
      leaders[i]->Move({steer.leaderX[i] - p.x, 0.0f, steer.leaderZ[i] - p.z});
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Vector3 p = transforms[i]->position();
      Vector3 v = bodies[i]->velocity();
      steer.Walker(i, p.x, p.z, v.x, v.z);
      bodies[i]->set_velocity(v);
    }
    world->Step(kStep);
  }
};

struct RawWorld {
  struct Filter final : b2ContactFilter {
    CollisionMatrix matrix;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return matrix.Collides(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
    }
  };
  struct Pose {
    float x, z;
  };
  b2World world{b2Vec2(0.0f, 0.0f)};
  Filter filter;
  std::vector<b2Body*> bodies, leaders;
  std::vector<Pose> poses;  // what the game reads: positions written back after each step
  Steering steer;

  static b2Fixture* AddShape(b2Body* body, const b2Shape& shape, int layer, float friction, bool sensor) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = friction;
    fd.isSensor = sensor;
    fd.filter.groupIndex = static_cast<int16_t>(layer);
    return body->CreateFixture(&fd);
  }
  static void SetMass(b2Body* body, float mass) {
    b2MassData md;
    body->GetMassData(&md);
    md.mass = mass;
    body->SetMassData(&md);
  }

  explicit RawWorld(const Snapshot& s) : steer(s) {
    filter.matrix.LoadFromConfig();
    for (int layer = 0; layer < 32; ++layer) filter.matrix.SetSeparatesItself(layer, false);
    world.SetContactFilter(&filter);
    world.SetContinuousPhysics(PhysicsSettings{}.continuousCollision);
    for (const auto& b : s.boxes) {
      b2BodyDef def;
      def.position.Set(b.x, b.z);
      def.angle = b.angle;
      b2PolygonShape box;
      box.SetAsBox(b.hx, b.hz);
      AddShape(world.CreateBody(&def), box, b.layer, 0.0f, b.trigger);
    }
    for (const auto& l : s.leaders) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(l.x, l.z);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = l.radius;
      AddShape(body, circle, l.layer, 0.0f, false);
      SetMass(body, CharacterController::kMass);
      leaders.push_back(body);
    }
    for (const auto& w : s.walkers) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.linearDamping = w.drag;
      def.position.Set(w.x, w.z);
      def.linearVelocity.Set(w.vx, w.vz);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = w.radius;
      AddShape(body, circle, w.layer, 0.1f, false);
      SetMass(body, w.mass);
      bodies.push_back(body);
      poses.push_back({w.x, w.z});
    }
  }
  void Step() {
    steer.Advance();
    for (size_t i = 0; i < leaders.size(); ++i) {
      const b2Vec2 p = leaders[i]->GetPosition();
      b2Vec2 move(steer.leaderX[i] - p.x, steer.leaderZ[i] - p.y);
      const float len = move.Length(), limit = 0.9f * leaders[i]->GetFixtureList()->GetShape()->m_radius;
      if (len > limit) move *= limit / len;
      leaders[i]->SetLinearVelocity((1.0f / kStep) * move);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      const b2Vec2 v0 = bodies[i]->GetLinearVelocity();
      float vx = v0.x, vz = v0.y;
      steer.Walker(i, poses[i].x, poses[i].z, vx, vz);
      bodies[i]->SetLinearVelocity(b2Vec2(vx, vz));
    }
    world.Step(kStep, PhysicsSettings{}.velocityIterations, PhysicsSettings{}.positionIterations);
    for (b2Body* l : leaders) l->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    for (size_t i = 0; i < bodies.size(); ++i) {
      const b2Vec2& p = bodies[i]->GetPosition();
      poses[i] = {p.x, p.y};
    }
  }
};

double MeanStepMs(auto& world, int steps) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) world.Step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / steps;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

struct Results {
  std::vector<SizeFigures> sizes;
  Snapshot snapshot;
} g_results;

int FramesFor(int agents) {
  // Fewer frames for the big crowds: each is long, and the spread of a frame shrinks with size.
  return agents <= 2000 ? 300 : agents <= 5000 ? 120 : 60;
}

void RunCrowd(benchmark::State& state, bool box2dOnly, bool spreadChecks = false, bool ownPath = false) {
  const int agents = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const bool asConfigured = !box2dOnly && !spreadChecks && !ownPath;
    SizeFigures fig =
        RunSize(agents, FramesFor(agents), box2dOnly,
                agents == kRatioAgents && asConfigured ? &g_results.snapshot : nullptr, spreadChecks, ownPath);
    if (fig.frameMs.empty()) {
      state.SkipWithError("the match scene did not start");
      return;
    }
    state.counters["agents"] = fig.agents;
    state.counters["frame_ms_p50"] = Percentile(fig.frameMs, 0.5);
    g_results.sizes.push_back(std::move(fig));
  }
}

void BM_GameCrowd(benchmark::State& state) { RunCrowd(state, false); }
BENCHMARK(BM_GameCrowd)->Arg(750)->Arg(2000)->Arg(5000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with every pair in Box2D, as the game ran before the crowd separation: the gain, and
// the crowd's packing and speed to compare.
void BM_GameCrowdBox2DOnly(benchmark::State& state) { RunCrowd(state, true); }
BENCHMARK(BM_GameCrowdBox2DOnly)
    ->Arg(750)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game's crowd with followers' contact checks spread over their interval (a tuning switch,
// off in the game): the same crowd without the periodic burst of queries, for the frame-time tail.
void BM_GameCrowdSpreadChecks(benchmark::State& state) { RunCrowd(state, false, true); }
BENCHMARK(BM_GameCrowdSpreadChecks)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Members out of Box2D altogether, the crowd separation holding all their contacts (the tuning
// switch PhysicsSettings::crowdOwnPath, off in the game): the gain, the look and the tail to compare.
void BM_GameCrowdOwnPath(benchmark::State& state) { RunCrowd(state, false, false, true); }
BENCHMARK(BM_GameCrowdOwnPath)
    ->Arg(750)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
void BM_GameCrowdOwnPathSpreadChecks(benchmark::State& state) { RunCrowd(state, false, true, true); }
BENCHMARK(BM_GameCrowdOwnPathSpreadChecks)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  matchbench::Prepare(kSeed);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  for (const SizeFigures& f : g_results.sizes) {
    const double mean = Mean(f.frameMs);
    const char* tag = f.box2dOnly                   ? " box2d-only"
                      : f.ownPath && f.spreadChecks ? " own-path spread-checks"
                      : f.spreadChecks              ? " spread-checks"
                      : f.ownPath                   ? " own-path"
                                                    : "";
    std::printf(
        "crowd%s %5d agents (%d leaders, %d followers, %d pedestrians): match logic ms/frame mean %.2f p50 %.2f p99 "
        "%.2f; ms per 1000 agents: %.3f\n",
        tag, f.agents, f.leaders, f.followers, f.pedestrians, mean, Percentile(f.frameMs, 0.5),
        Percentile(f.frameMs, 0.99), f.agents ? mean * 1000.0 / f.agents : 0.0);
    const double n = std::max(1, f.physicsSamples), frames = std::max<size_t>(1, f.frameMs.size());
    const PhysicsStepStats& p = f.physics;
    std::printf(
        "crowd%s %5d agents: sections ms/frame physics %.2f agents %.2f navigation %.2f; per step: %.0f contacts (%.0f "
        "touching), %.0f placed by game code, %.0f members in %.0f separated pairs, %.0f trigger pairs, collide %.2f "
        "ms, solve %.2f ms "
        "(init %.2f, velocity %.2f, position %.2f), broad phase %.2f ms\n",
        tag, f.agents, f.physicsMs / frames, f.agentsMs / frames, f.navMs / frames, p.contacts / n, p.touching / n,
        p.placed / n, p.members / n, p.memberPairs / n, p.triggerPairs / n, p.collideMs / n, p.solveMs / n,
        p.solveInitMs / n, p.solveVelocityMs / n, p.solvePositionMs / n, p.broadphaseMs / n);
    std::printf(
        "crowd%s %5d agents: nearest member %.3f m, follower speed %.2f m/s, distance to leader %.2f m, held up "
        "%.1f %%\n",
        tag, f.agents, f.look.nearestMember, f.look.followSpeed, f.look.leaderLag, 100.0 * f.look.heldUp);
    std::printf(
        "crowd%s %5d agents: tail: p99 ms physics %.2f agents %.2f; %.0f %% of frames step the physics (p50 %.2f p99 "
        "%.2f), the others p50 %.2f p99 %.2f\n",
        tag, f.agents, Percentile(f.physicsFrameMs, 0.99), Percentile(f.agentsFrameMs, 0.99),
        100.0 * f.stepFrameMs.size() / frames, Percentile(f.stepFrameMs, 0.5), Percentile(f.stepFrameMs, 0.99),
        Percentile(f.idleFrameMs, 0.5), Percentile(f.idleFrameMs, 0.99));
  }

  const Snapshot& s = g_results.snapshot;
  if (s.walkers.empty()) return 0;
  // Both versions step in turns and the fastest round of each counts, so that other work on the
  // machine does not favour whichever ran in a quieter moment.
  // One engine at a time: the own path's world is built after the first is gone.
  double bestOurs = 1e9, bestOwnPath = 1e9, bestRaw = 1e9, bestRawAgain = 1e9;
  {
    OursWorld ours(s);
    RawWorld raw(s);
    for (int round = 0; round < 8; ++round) {
      bestOurs = std::min(bestOurs, MeanStepMs(ours, 40));
      bestRaw = std::min(bestRaw, MeanStepMs(raw, 40));
    }
  }
  {
    OursWorld ours(s, true);
    RawWorld raw(s);
    for (int round = 0; round < 8; ++round) {
      bestOwnPath = std::min(bestOwnPath, MeanStepMs(ours, 40));
      bestRawAgain = std::min(bestRawAgain, MeanStepMs(raw, 40));
    }
  }
  std::printf(
      "physics overhead ratio: %.3f (ours %.3f ms as configured, raw Box2D %.3f ms per step with every pair in "
      "its contacts; the match's %zu bodies at %d agents, %zu statics)\n",
      bestOurs / bestRaw, bestOurs, bestRaw, s.walkers.size() + s.leaders.size(), kRatioAgents, s.boxes.size());
  std::printf("own-path physics ratio: %.3f (ours %.3f ms per step with members out of Box2D, raw Box2D %.3f ms)\n",
              bestOwnPath / bestRawAgain, bestOwnPath, bestRawAgain);
  return 0;
}
