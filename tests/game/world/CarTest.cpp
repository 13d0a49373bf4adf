#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvents.h"
#include "game/world/Car.h"
#include "game/world/SeaTrigger.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
namespace fs = std::filesystem;
using matchtest::kBlock;
using matchtest::MatchWorld;
using QorEvents::GlobalDelegate;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

namespace {

// Log lines kept so far that mention `text` (the kept lines outlive a test).
int LinesWith(const char* text) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.text.find(text) != std::string::npos;
  return n;
}

constexpr float kStep = 0.01f;

// A running match on the given crossings; cars come from the game's own template.
class CarWorld {
 public:
  explicit CarWorld(const std::vector<std::pair<int, int>>& cells) : world(cells) {
    world.engine.Tick(Time::fixedDeltaTime);
    world.level->GameReady = true;
    world.level->UserReady = true;
  }

  // A car at `at` whose model faces `facing`.
  Car* MakeCar(const Vector3& at, const Vector3& facing) {
    Car* car = world.registry->CreateCar(at, facing);
    if (car) car->carModel()->set_forward(facing);
    return car;
  }

  PlayerAgent* Leader(int teamId, const Vector3& at) {
    auto team = std::make_shared<TeamData>();
    team->teamId = teamId;
    world.registry->AddTeam(team);
    PlayerAgent* leader = world.registry->CreatePlayerTeam(teamId);
    leader->transform()->set_position(at);
    leader->isLockState = true;
    return leader;
  }

  Collider* CrossingBox(int id) { return world.paths->GetPoint(id)->child->GetComponent<BoxCollider>(); }

  // Pedestrians that appeared within the car's box since the last call (the match's own
  // generator places its people at crossings, far from the cars under test).
  int NewPeopleAt(const Vector3& at) {
    int n = 0;
    for (const Ref<NpcAgent>& r : world.registry->walkNpcList) {
      NpcAgent* npc = r.get();
      if (!npc || std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
      seen.push_back(r);
      const Vector3 d = npc->transform()->position() - at;
      if (std::abs(d.x) <= 1.0f && std::abs(d.z) <= 1.0f) ++n;
    }
    return n;
  }

  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kStep) world.engine.Tick(kStep);
  }

  MatchWorld world;
  std::vector<Ref<NpcAgent>> seen;
};

TEST(CarTest, TheTemplateCarIsDressedWithAVisibleModelAndHeadsForTheNearestCrossing) {
  CarWorld w(MatchWorld::Grid(2));
  Car* car = w.MakeCar({kBlock - 8.0f, 0, 0}, Vector3::forward);
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->carModel()->gameObject()->GetComponentInChildren<MeshRenderer>(), nullptr);
  EXPECT_EQ(car->curSelectPoint, w.world.paths->GetClosestPoint({kBlock - 8.0f, 0, 0}, false)->id);
}

TEST(CarTest, ACrossingSendsTheCarOnButNeverBackUnlessItIsADeadEnd) {
  // Ids follow the cells: 0 = (0,1), 1 = (0,0), 2 = (1,0), 3 = (2,0).
  CarWorld w({{0, 1}, {0, 0}, {1, 0}, {2, 0}});
  struct Case {
    int crossing;
    Vector3 offset;  // where the car touches the crossing's box, from its centre
    std::vector<int> allowed;
  } cases[] = {
      {2, {-5, 0, 0}, {3}},  // through a straight: on, never back to 1
      {1, {5, 0, 0}, {0}},   // the corner coming from 2 turns toward 0
      {1, {0, 0, 5}, {2}},   // the corner coming from 0 turns toward 2
      {3, {-5, 0, 0}, {0}},  // a dead end whose only neighbour is behind: point 0, not 2
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 8; ++round) {
      Car* car = w.MakeCar(w.world.paths->GetPoint(c.crossing)->position + c.offset, Vector3::right);
      car->OnTriggerEnter(w.CrossingBox(c.crossing));
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), car->curSelectPoint), c.allowed.end())
          << "crossing " << c.crossing << " picked " << car->curSelectPoint;
      Object::DestroyImmediate(car->gameObject());
    }
  }
}

TEST(CarTest, ADrivingCarSensesTheCrossingItEntersAndDrivesOnThroughIt) {
  CarWorld w(MatchWorld::Grid(3));  // row z = 0 holds points 0, 1, 2
  Car* car = w.MakeCar({kBlock - 12.0f, 0, 0}, Vector3::right);
  ASSERT_EQ(car->curSelectPoint, 1);
  w.Run(2.0f);
  EXPECT_NE(car->curSelectPoint, 1);
  EXPECT_NE(car->curSelectPoint, 0) << "turned back";
  EXPECT_GT(car->transform()->position().x, kBlock);
}

TEST(CarTest, BreakingReleasesOnePersonEvery20thOfASecondFromTheBreakingPunchAndRemovesTheCar) {
  CarWorld w(MatchWorld::Grid(2));
  PlayerAgent* player = w.Leader(0, {20, 0, 30});
  int hpBars = 0, demolished = 0;
  float lastProgress = -1;
  GlobalEvent::Addlistener(GlobalEvents::OnUpdateBuildingHPBar,
                           GlobalDelegate<IDamageable*, float>(&hpBars, [&](IDamageable*, float p) {
                             ++hpBars;
                             lastProgress = p;
                           }));
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerDemolishCar,
                           GlobalDelegate<GameObject*>(&demolished, [&](GameObject*) { ++demolished; }));
  Car* car = w.MakeCar({20, 0, 20}, Vector3::right);
  car->speed = 0.0f;
  Ref<Car> alive(car);

  car->Damage(player, 40.0f);
  EXPECT_FLOAT_EQ(car->hp, 60.0f);
  EXPECT_EQ(hpBars, 1);
  EXPECT_FLOAT_EQ(lastProgress, 0.6f);
  w.NewPeopleAt(car->transform()->position());
  car->Damage(player, 60.0f);
  EXPECT_TRUE(car->isBroken);
  EXPECT_EQ(demolished, 1);
  EXPECT_FALSE(car->GetComponent<BoxCollider>()->enabled());
  // After the killing blow nothing counts any more.
  car->Damage(player, 50.0f);
  EXPECT_FLOAT_EQ(car->hp, 0.0f);
  EXPECT_EQ(hpBars, 2);
  EXPECT_EQ(demolished, 1);

  std::vector<float> created;
  float t = 0;
  while (t < 3.8f) {
    w.world.engine.Tick(kStep);
    t += kStep;
    // A broken car drifts; its people appear around where it is.
    if (alive)
      for (int n = w.NewPeopleAt(car->transform()->position()); n > 0; --n) created.push_back(t);
    if (t < 3.6f) {
      EXPECT_TRUE(alive) << "gone early at " << t;
    }
  }
  EXPECT_FALSE(alive);
  ASSERT_EQ(created.size(), 20u);
  EXPECT_NEAR(created.front(), 0.35f, 2 * kStep);
  for (size_t i = 1; i < created.size(); ++i) EXPECT_NEAR(created[i] - created[i - 1], 0.05f, 2 * kStep);
  EXPECT_LT(created.back(), 0.35f + 1.0f);
}

TEST(CarTest, AnEnemyTeamBreakingACarSendsNoEventsButStillReleasesThePeople) {
  CarWorld w(MatchWorld::Grid(2));
  PlayerAgent* enemy = w.Leader(3, {20, 0, 30});
  int events = 0;
  GlobalEvent::Addlistener(GlobalEvents::OnUpdateBuildingHPBar,
                           GlobalDelegate<IDamageable*, float>(&events, [&](IDamageable*, float) { ++events; }));
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerDemolishCar,
                           GlobalDelegate<GameObject*>(&events, [&](GameObject*) { ++events; }));
  Car* car = w.MakeCar({20, 0, 20}, Vector3::right);
  car->speed = 0.0f;
  car->rewardCount = 5;
  w.NewPeopleAt({20, 0, 20});
  car->Damage(enemy, 150.0f);
  int released = 0;
  for (int i = 0; i < 150; ++i) {
    w.world.engine.Tick(kStep);
    released += w.NewPeopleAt(car->transform()->position());
  }
  EXPECT_EQ(events, 0);
  EXPECT_EQ(released, 5);
}

// The coast as the city lays it out, on two lanes: walkers' solid barrier, the sea, an edge wall.
TEST(CarTest, ACarDrivesThroughTheShoreIntoTheSeaAndFadesPastTheEdgeWallWhileAWallRemovesADrivingCar) {
  CarWorld w(MatchWorld::Grid(2));
  auto box = [](const char* name, float x, float width, const char* layer, bool trigger) {
    auto* go = GameObject::Create(name);
    go->layer = Layers::NameToLayer(layer);
    go->transform()->set_position({x, 0, 20});
    auto* b = go->AddComponent<BoxCollider>();
    b->set_size({width, 2, 10});
    b->set_isTrigger(trigger);
    return go;
  };
  box("Shore", -14, 2, "Wall", false);
  box("Sea", -22, 8, "Default", true)->AddComponent<SeaTrigger>();
  box("Wall", -27, 2, "Wall", true);
  box("Wall", 22, 2, "Wall", true);
  auto drive = [&](float x, const Vector3& heading) {
    Car* car = w.MakeCar({x, 0, 20}, heading);
    car->speed = 5.0f;
    car->curSelectPoint = -1;  // no crossing to turn to: it keeps its heading
    car->moveDir = heading;
    return car;
  };
  Car* toSea = drive(-10, Vector3::left);
  Car* toWall = drive(12, Vector3::right);
  Ref<Car> seaRef(toSea), wallRef(toWall);

  w.Run(1.2f);  // over the shore's barrier, not yet at the sea
  ASSERT_TRUE(seaRef) << "a solid wall removed the car";
  EXPECT_FALSE(toSea->isFadingOut);
  EXPECT_LT(toSea->transform()->position().x, -15.0f) << "the barrier stopped the car";
  w.Run(0.6f);  // into the sea at about 1.4 s
  EXPECT_FALSE(wallRef) << "the wall trigger removes a driving car";
  ASSERT_TRUE(seaRef);
  EXPECT_TRUE(toSea->isFadingOut);
  EXPECT_EQ(toSea->curSelectPoint, -1);
  EXPECT_FALSE(toSea->GetComponent<BoxCollider>()->enabled());
  auto* r = toSea->gameObject()->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const float midway = r->drawMaterial()->GetFloat("_AlphaScale", 1.0f);
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  w.Run(1.7f);  // past the edge wall at about 3 s: its trigger is off, so the wall leaves it
  ASSERT_TRUE(seaRef) << "the edge wall removed a car fading in the sea";
  EXPECT_LT(toSea->transform()->position().x, -26.0f) << "not yet into the wall";
  EXPECT_FLOAT_EQ(r->drawMaterial()->GetFloat("_AlphaScale", 1.0f), 0.0f);
  w.Run(0.5f);
  EXPECT_FALSE(seaRef) << "the sea removes the faded car";
}

TEST(CarTest, ACarWithNoCrossingAnywhereLogsOnceAndDrivesOn) {
  Engine engine;
  Log::ResetForTests();
  const int before = LinesWith("no crossing");
  auto* go = GameObject::Create("Car");
  go->AddComponent<BoxCollider>()->set_size({2, 1, 4});
  Car* car = go->AddComponent<Car>();
  car->Init(Vector3::forward);
  car->Init(Vector3::forward);
  EXPECT_EQ(car->curSelectPoint, -1);
  EXPECT_EQ(LinesWith("no crossing") - before, 1);
  engine.Tick(0.1f);
}

}  // namespace

namespace {

TEST(CarLayersTest, ALayerMissingFromTheLayerTableIsAnErrorNotAStrayBit) {
  const fs::path dir = fs::temp_directory_path() / ("tagalong-car-layers-" + std::to_string(::getpid()));
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "layers.json")
      << R"({"layers": {"0": "Default", "23": "Wall"}, "tags": ["Untagged"]})";
  Resources::SetRoot(dir);
  Layers::Reload();
  Log::ResetForTests();
  // The missing "Area" was shifted in as 1 << -1.
  EXPECT_EQ(Car::SensedLayers(), (1u << 0) | (1u << 23));
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_EQ(LinesWith("no layer \"Area\""), 1);
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Layers::Reload();
  fs::remove_all(dir);
  EXPECT_EQ(Car::SensedLayers(), (1u << 24) | (1u << 23) | (1u << 0));
}

}  // namespace
