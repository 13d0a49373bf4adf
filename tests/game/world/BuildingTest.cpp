/*
 * Builds small cities of box buildings and follows them from name to removal. The name decides
 * level, hit points and people; damage lowers the hit points and reports a bar ratio; at zero the
 * building collapses, lets its people out, opens its footprint to paths, sinks, is entered in the
 * save and is destroyed. The fixture listens to the global events and supplies a recording
 * analytics service, both set up before City creates the manager. Time passes only in ticks of
 * 0.02 s, so checks on exact moments allow for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/UnlockBuildingState.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/BaseAnalytics.h"
#include "game/world/Building.h"
#include "game/world/BuildingsManager.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using matchtest::MatchWorld;
using QorEvents::GlobalDelegate;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

namespace {

// Counts analytics reports by key.
class RecordingAnalytics : public QorNative::Analytics::IAnalytics {
 public:
  void HighestLevel(int) override {}
  void HighestScore(int) override {}
  void LevelStart(int) override {}
  void LevelFail(int, int) override {}
  void LevelComplete(int, int) override {}
  void Report(const std::string& key) override { reports.push_back(key); }
  // Both overloads land in the same list; the extra text is dropped because the tests only count
  // keys.
  void Report(const std::string& key, const std::string&) override { reports.push_back(key); }
  void TimerStart(const std::string&) override {}
  void TimerEnd(const std::string&) override {}
  void SendEventWithName(const std::string&) override {}
  int Count(const std::string& key) const {
    int n = 0;
    for (const auto& r : reports) n += r == key;
    return n;
  }
  std::vector<std::string> reports;
};

constexpr float kFrame = 0.02f;

// A city block between four crossings with the buildings the test names, under "Buildings".
class BuildingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handed over by address, so the fixture keeps ownership of the service.
    world.engine.services().Provide<QorNative::Analytics::IAnalytics>(&analytics);
    GlobalEvent::Addlistener(GlobalEvents::OnDemolishBuilding, GlobalDelegate<>(this, [this] { ++demolishEvents; }));
    GlobalEvent::Addlistener(GlobalEvents::OnUpdateBuildingHPBar,
                             GlobalDelegate<IDamageable*, float>(this, [this](IDamageable* d, float ratio) {
                               bars.push_back({d, ratio});
                             }));
  }

  // Buildings at the given names and positions, boxes of `size`, then the manager on their parent.
  void City(const std::vector<std::pair<std::string, Vector3>>& buildings, const Vector3& size = {10, 12, 10}) {
    GameObject* root = GameObject::Create("Buildings");
    for (const auto& [name, at] : buildings) {
      GameObject* go = GameObject::Create(name, root->transform());
      go->transform()->set_position(at);
      auto* box = go->AddComponent<BoxCollider>();
      box->set_size(size);
      // Raises the box by half its height so that it stands on the object's position: a height of
      // 12 spans y 0 to 12.
      box->set_center(Vector3(0, size.y * 0.5f, 0));
    }
    // Added after the children exist, followed by a tick so that it can start. City itself adds no
    // Building, so the ones that At returns come from the manager's setup.
    manager = root->AddComponent<BuildingsManager>();
    world.engine.Tick(kFrame);
  }
  // Needs City first. The index is the current child position: once a collapsed building is
  // destroyed, the children after it move down by one.
  Building* At(int index) { return manager->transform()->GetChild(index)->gameObject()->GetComponent<Building>(); }

  PlayerAgent* Leader(int team) {
    auto* go = GameObject::Create("Leader" + std::to_string(team));
    go->transform()->set_position(Vector3(-30, 0, -30));
    go->tag = "Player";
    auto* leader = go->AddComponent<PlayerAgent>();
    leader->set_teamId(team);
    leader->set_enabled(false);  // only its team and position matter here
    return leader;
  }
  NpcAgent* Follower(PlayerAgent* leader) {
    auto* go = GameObject::Create("Follower");
    go->transform()->set_position(Vector3(-28, 0, -30));
    auto* npc = go->AddComponent<NpcAgent>();
    // Both links matter: a kill by a follower is credited through its leader, and the team has to
    // match that leader's.
    npc->leader = leader;
    npc->set_teamId(leader->teamId());
    npc->set_enabled(false);
    return npc;
  }
  // The world may hold walkers from the start, so tests compare with a count taken beforehand.
  int Pedestrians() const { return static_cast<int>(world.registry->walkNpcList.size()); }
  // Frames until `seconds` have passed; returns the game times at which pedestrians appeared.
  std::vector<float> Watch(float seconds) {
    std::vector<float> times;
    int seen = Pedestrians();
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
      world.engine.Tick(kFrame);
      // Adds one entry per newcomer, so two in the same frame give two equal times. Times are the
      // end of the frame, counted from the start of this call; a caller that watches in several
      // stretches adds the offset itself.
      for (int now = Pedestrians(); seen < now; ++seen) times.push_back(t + kFrame);
    }
    return times;
  }
  int StateOf(int index) const {
    const auto& list = GameSave::Data().unlockBuildings;
    // The saved list can be shorter than the city. An index it does not reach yet gives -1, which
    // the tests read as nothing recorded.
    return index < static_cast<int>(list.size()) ? list[index] : -1;
  }

  MatchWorld world{MatchWorld::Grid(2), false};
  BuildingsManager* manager = nullptr;
  RecordingAnalytics analytics;
  int demolishEvents = 0;
  std::vector<std::pair<IDamageable*, float>> bars;
};

TEST_F(BuildingTest, LevelFromTheNameGivesHitPointsAndPeople) {
  struct Case {
    const char* name;
    int level, hp, people;
  };
  // The level is the number in front of the first underscore, so the 3 in Kiosk_3 does not count
  // and that building gets zeros. The second name carries a copy suffix, which must disturb
  // neither its level nor its reported name.
  const Case cases[] = {{"1_House_0", 1, 70, 4},
                        {"3_Office_1 copy", 3, 200, 12},
                        {"8_Tower_2", 8, 1000, 40},
                        {"Kiosk_3", 0, 0, 0},
                        {"9_Odd_4", 9, 9999, 99}};
  std::vector<std::pair<std::string, Vector3>> list;
  for (int i = 0; i < 5; ++i) list.push_back({cases[i].name, Vector3(i * 30.0f - 60.0f, 0, 200)});
  City(list);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    Building* b = At(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, cases[i].level);
    EXPECT_FLOAT_EQ(b->hp, static_cast<float>(cases[i].hp));
    EXPECT_FLOAT_EQ(b->mhp, static_cast<float>(cases[i].hp));
    EXPECT_EQ(b->rewardCount, cases[i].people);
    EXPECT_EQ(b->index, i);
    EXPECT_EQ(b->gameObject()->layer, LayerMask::NameToLayer("Building"));
    EXPECT_FLOAT_EQ(b->GetHP(), b->hp);
  }
  // The " copy" ending is cut from the name.
  EXPECT_EQ(manager->GetBuildingName(1), "3_Office_1");
  EXPECT_EQ(BuildingsManager::Instance(), manager);
}

TEST_F(BuildingTest, ALevelOneBuildingLetsFourPeopleOutFromAQuarterSecondOnAndIsCollected) {
  City({{"1_House_0", Vector3(20, 0, 20)}});
  Building* b = At(0);
  PlayerAgent* player = Leader(0);
  const int before = Pedestrians();
  // Leaves 70 - 30 = 40 hit points, so the bar reports 40 / 70, about 0.571.
  b->Damage(player, 30.0f);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].first, static_cast<IDamageable*>(b));
  EXPECT_NEAR(bars[0].second, 40.0f / 70.0f, 1e-5f);
  EXPECT_FALSE(b->isShakeDown);

  b->Damage(Follower(player), 40.0f);  // the killing blow
  EXPECT_TRUE(b->isShakeDown);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_FLOAT_EQ(bars[1].second, 0.0f);
  // The last blow came from a follower, yet the building goes to its leader.
  EXPECT_EQ(b->possessLeader.get(), player);

  Ref<Building> ref(b);
  // For the first 0.3 s the building only shakes: nobody is out, the collider still stands and no
  // demolition is announced.
  std::vector<float> out = Watch(0.3f);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(b->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(demolishEvents, 0);

  for (float t : Watch(3.0f)) out.push_back(0.3f + t);  // to 3.3 s
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(Pedestrians(), before + 4);
  // With a wait of 1.8 / 4 = 0.45 s the four appear at about 0.35, 0.80, 1.25 and 1.70 s, each
  // wait adding up to one frame of delay.
  EXPECT_NEAR(out[0], 0.35f, kFrame + 1e-3f);
  // 1.8 s over four people; each wait ends on the first frame after it is over.
  for (int i = 1; i < 4; ++i) {
    EXPECT_GE(out[i] - out[i - 1], 0.45f - 1e-3f) << i;
    EXPECT_LE(out[i] - out[i - 1], 0.45f + kFrame + 1e-3f) << i;
  }
  EXPECT_EQ(demolishEvents, 1);
  EXPECT_FALSE(b->GetComponent<BoxCollider>()->enabled());
  EXPECT_LT(b->transform()->position().y, -11.0f);  // sunk by about its height
  EXPECT_EQ(StateOf(0), -1);                        // not yet collected

  // The order at the end matters: the save is written by 3.4 s while the object still exists, and
  // the object is gone by 3.7 s.
  Watch(0.1f);  // 3.4 s
  EXPECT_EQ(StateOf(0), static_cast<int>(UnlockBuildingState::HAS_COLLECT));
  EXPECT_TRUE(ref.get());
  Watch(0.3f);  // 3.7 s
  EXPECT_FALSE(ref.get());
  EXPECT_EQ(Pedestrians(), before + 4);
  EXPECT_EQ(analytics.Count("occupy"), 1);
}

TEST_F(BuildingTest, BlowsAfterTheKillingOneChangeNothing) {
  City({{"1_House_0", Vector3(20, 0, 20)}});
  Building* b = At(0);
  PlayerAgent* player = Leader(0);
  b->Damage(player, 70.0f);
  ASSERT_TRUE(b->isShakeDown);
  // A later blow that still reported a ratio would make this count grow.
  const size_t barsAfterKill = bars.size();
  const PlayerAgent* enemy = Leader(3);
  b->Damage(const_cast<PlayerAgent*>(enemy), 50.0f);
  b->Damage(Follower(player), 50.0f);
  b->DamageSelf(player->gameObject(), 50.0f);  // even straight to the damage step
  // Hit points stay at zero instead of going negative.
  EXPECT_FLOAT_EQ(b->hp, 0.0f);
  EXPECT_EQ(bars.size(), barsAfterKill);
  EXPECT_EQ(b->possessLeader.get(), player);

  const int before = Pedestrians();
  Watch(3.0f);
  EXPECT_EQ(Pedestrians(), before + 4);  // one collapse, not several
  EXPECT_EQ(demolishEvents, 1);
}

TEST_F(BuildingTest, AHitWhileTheBuildingStillShakesCostsHitPointsButNoSecondShake) {
  City({{"2_Shop_0", Vector3(20, 0, 20)}});
  Building* b = At(0);
  PlayerAgent* player = Leader(0);
  // Other tweens may already be running, so the shake is measured as a difference.
  const int tweensBefore = Tweens::TotalPlaying();
  b->Damage(player, 10.0f);
  EXPECT_TRUE(Tweens::IsTweening(b->gameObject()));
  const int shaking = Tweens::TotalPlaying();
  EXPECT_EQ(shaking, tweensBefore + 1);
  b->Damage(player, 10.0f);
  EXPECT_EQ(Tweens::TotalPlaying(), shaking);
  // A level 2 building starts with 120, and both hits of 10 count although only the first one
  // shook it.
  EXPECT_FLOAT_EQ(b->hp, 100.0f);
  Watch(0.2f);
  EXPECT_FALSE(Tweens::IsTweening(b->gameObject()));
  EXPECT_LT(Vector3::Distance(b->transform()->position(), Vector3(20, 0, 20)), 1e-4f);  // shaken back to rest
}

TEST_F(BuildingTest, AnEnemyDemolitionIsSilentYetCollected) {
  City({{"1_House_0", Vector3(20, 0, 20)}});
  Building* b = At(0);
  PlayerAgent* enemy = Leader(4);
  // Team 4 brings 20 + 60 = 80 damage against 70 hit points. Bars and the demolition event stay
  // quiet for it, while the people, the collapse and the save entry work as they do for team 0.
  b->Damage(enemy, 20.0f);
  b->Damage(Follower(enemy), 60.0f);
  const int before = Pedestrians();
  Watch(3.5f);
  EXPECT_TRUE(bars.empty());
  EXPECT_EQ(demolishEvents, 0);
  EXPECT_EQ(Pedestrians(), before + 4);
  EXPECT_EQ(StateOf(0), static_cast<int>(UnlockBuildingState::HAS_COLLECT));
}

TEST_F(BuildingTest, ANameWithoutALevelFallsToTheFirstHitAndNobodyComesOut) {
  City({{"Shed", Vector3(20, 0, 20)}});
  Building* b = At(0);
  // Level 0 means 0 hit points and a maximum of 0, so half a point of damage is enough to bring it
  // down.
  b->Damage(Leader(0), 0.5f);
  EXPECT_TRUE(b->isShakeDown);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].second, 0.0f);  // an empty bar, not a division by zero
  const int before = Pedestrians();
  Watch(3.5f);
  EXPECT_EQ(Pedestrians(), before);
  EXPECT_EQ(demolishEvents, 1);
  EXPECT_EQ(StateOf(0), static_cast<int>(UnlockBuildingState::HAS_COLLECT));
}

TEST_F(BuildingTest, TheSaveRecordsTheChildIndexAndOnlyTheFirstEverCollapseIsReported) {
  // All three are far from the crossings; what counts is their order under the parent, because the
  // save is indexed by it.
  City({{"1_A", Vector3(-100, 0, 200)}, {"1_B", Vector3(-50, 0, 200)}, {"1_C", Vector3(0, 0, 200)}});
  PlayerAgent* player = Leader(0);
  // The last child falls first, so its removal leaves the indices of the other two unchanged.
  // Writing entry 2 into a shorter list must also fill entries 0 and 1, as LOCKED.
  At(2)->Damage(player, 100.0f);
  Watch(3.5f);
  EXPECT_EQ(StateOf(2), static_cast<int>(UnlockBuildingState::HAS_COLLECT));
  EXPECT_EQ(StateOf(0), static_cast<int>(UnlockBuildingState::LOCKED));
  EXPECT_EQ(StateOf(1), static_cast<int>(UnlockBuildingState::LOCKED));
  EXPECT_TRUE(GameSave::Data().firstUnlockBuilding);

  At(0)->Damage(player, 100.0f);
  // Long enough for the object to be destroyed too, which leaves only 1_B under the parent.
  Watch(3.8f);
  EXPECT_EQ(StateOf(0), static_cast<int>(UnlockBuildingState::HAS_COLLECT));
  // The flag set by the first collapse keeps the second one from being reported.
  EXPECT_EQ(analytics.Count("occupy"), 1);
  EXPECT_EQ(manager->transform()->childCount(), 1);
}

TEST_F(BuildingTest, SeeThroughLastsWhileRenewedThenTheOwnMaterialsReturn) {
  City({{"1_House_0", Vector3(20, 0, 20)}});
  Building* b = At(0);
  auto own = Material::CreateLit();
  auto fade = Material::CreateFade();
  fade->SetFloat("_AlphaScale", 0.3f);
  // A model made after the building woke, as the city's dressing does.
  auto* model = GameObject::Create("Model", b->transform())->AddComponent<MeshRenderer>();
  model->sharedMaterial = own;

  for (int i = 0; i < 20; ++i) {  // 0.4 s of the camera asking every frame
    // Each request restarts the countdown. The repeats must not mistake the faded material for the
    // building's own, or the original could not be put back.
    b->SetFade(fade);
    world.engine.Tick(kFrame);
  }
  EXPECT_TRUE(b->isAlpha);
  EXPECT_EQ(model->sharedMaterial, fade);
  Watch(0.2f);
  EXPECT_TRUE(b->isAlpha);  // 0.2 s since the last request
  // Brings the time since the last request to 0.26 s, so the fade ends somewhere between 0.2 and
  // 0.26 s.
  Watch(0.06f);
  EXPECT_FALSE(b->isAlpha);
  EXPECT_EQ(model->sharedMaterial, own);
  EXPECT_FLOAT_EQ(b->restTimer, 0.0f);
}

TEST_F(BuildingTest, TheFootprintOpensToPathsOnceTheBuildingComesDown) {
  // A box 24 wide around (20, 20) covers 8 to 32 on x and z, which puts it squarely between the
  // two path ends.
  City({{"1_House_0", Vector3(20, 0, 20)}}, Vector3(24, 12, 24));
  world.engine.Tick(kFrame);
  // Built once, with the building standing. The later paths change without another Build call from
  // the test.
  ASSERT_TRUE(NavSystem::Get()->Build());
  const Vector3 from(20, 0, 2), to(20, 0, 38);  // straight through the middle of the box
  NavMeshPath around;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, around));
  // The straight line is 36 long. Round a corner it is about 13.4 + 24 + 13.4 = 50.8, so 45
  // separates a detour from a way through.
  EXPECT_GT(around.length(), 45.0f);

  At(0)->Damage(Leader(0), 100.0f);
  Watch(0.3f);
  NavMeshPath still;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, still));
  EXPECT_GT(still.length(), 45.0f);  // the colliders stay on for the punch
  // At 0.5 s the footprint is open, long before the building has finished sinking.
  Watch(0.2f);
  NavMeshPath through;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, through));
  EXPECT_NEAR(through.length(), 36.0f, 0.5f);
}

TEST_F(BuildingTest, TheClosestBuildingIsTheStrongestInReachAndNoneOnceDown) {
  City({{"1_Small", Vector3(20, 0, 20)}, {"4_Big", Vector3(34, 0, 20)}});
  world.engine.Tick(kFrame);
  // The boxes span x 15 to 25 and 29 to 39, so both sides are 2 away from x 27 and the higher
  // level wins. Both centres are 7 away, so reach is measured to the box and not to the centre.
  EXPECT_EQ(manager->GetClosestBuilding(Vector3(27, 0, 20), 5.0f), At(1));
  // The near side of the small box is 3 away, that of the big one 17.
  EXPECT_EQ(manager->GetClosestBuilding(Vector3(12, 0, 20), 4.0f), At(0));
  EXPECT_EQ(manager->GetClosestBuilding(Vector3(20, 0, 100), 5.0f), nullptr);
  Building* small = At(0);
  small->Damage(Leader(0), 100.0f);
  // At 0.5 s the collapsed object still exists, so the null result comes from its being down, not
  // from its having been destroyed.
  Watch(0.5f);
  EXPECT_EQ(manager->GetClosestBuilding(Vector3(12, 0, 20), 4.0f), nullptr);
}

}  // namespace
