#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Core.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PoliceAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GameSave.h"
#include "game/flow/UnlockBuildingState.h"
#include "game/world/BhvEasyPool.h"
#include "game/world/Building.h"
#include "game/world/BuildingsManager.h"
#include "game/world/EffectManager.h"
#include "game/world/WeedRingManager.h"
#include "tests/integration/HeadlessSession.h"

using namespace engine;

namespace {

// What a whole match showed, gathered frame by frame from the outside.
struct Watch {
  std::set<int> stagesSeen;
  int pedestriansDiedOutside = 0;
  int pedestriansDiedInside = 0;
  int mostPolice = 0;
  std::map<int, Ref<Building>> demolishedBuildings;  // by child index under the buildings manager
  std::map<std::string, int> mostEffectCopies;       // by effect name: copies its pool held at most

  // Pedestrians still walking last frame and whether they stood in the safe circle.
  std::map<int, std::pair<Ref<NpcAgent>, bool>> walkers;

  void Frame() {
    if (const WeedRingManager* ring = WeedRingManager::Instance()) stagesSeen.insert(ring->timeConfigIndex);
    AgentManager* registry = AgentManager::Instance();
    if (!registry) return;
    LookAtWalkers(*registry);
    LookAtPolice(*registry);
    LookAtEffects();
    if (BuildingsManager* buildings = BuildingsManager::Instance())
      for (Transform* c : buildings->transform()->children())
        if (Building* b = c->gameObject()->GetComponent<Building>(); b && b->isShakeDown)
          demolishedBuildings.try_emplace(b->index, Ref<Building>(b));
  }

  void LookAtWalkers(AgentManager& registry) {
    // A pedestrian that joined a crowd lives on; one that is gone since last frame died.
    for (auto& [id, last] : walkers)
      if (!last.first.get()) ++(last.second ? pedestriansDiedInside : pedestriansDiedOutside);
    walkers.clear();
    for (auto& ref : registry.walkNpcList)
      if (NpcAgent* npc = ref.get())
        walkers[npc->GetInstanceID()] = {ref, CheckSafeInArea(npc->transform()->position(), 0.0f)};
  }

  void LookAtEffects() {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    for (const auto& [name, pool] : effects->pools)
      if (const BhvEasyPool* p = pool.get()) mostEffectCopies[name] = std::max(mostEffectCopies[name], p->cacheCount);
  }

  void LookAtPolice(AgentManager& registry) {
    int alive = 0;
    for (auto& ref : registry.policeList) alive += ref.get() != nullptr;
    mostPolice = std::max(mostPolice, alive);
  }
};

TEST(WholeMatch, TheRingShrinksThePoliceCatchAndTheCityIsBrokenAndRecorded) {
  HeadlessSession session("whole", /*engineSeed=*/1);  // the launcher's default engine seed
  HeadlessMatchOptions options;
  options.matches = 1;
  options.seed = 14;  // a match the automatic player survives, with police catching on screen
  options.autostart = true;
  AutoPlayer::Spawn();  // as a headless launch does: before the first scene
  HeadlessMatchRunner runner(options, [](const std::string&) {});
  runner.BeforeFirstScene();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));

  Watch watch;
  for (int frame = 0; frame < 60 * 200 && runner.lines().empty(); ++frame) {
    session.Frame(runner);
    if (const LevelManager* level = LevelManager::Instance(); level && level->GameReady) watch.Frame();
  }
  ASSERT_EQ(runner.lines().size(), 1u);
  const OrderedJson& line = runner.lines().front();
  ASSERT_EQ(line["result"], "complete") << line.dump();

  // Every stage was played through: the last stage's end leaves the index past the table.
  for (int stage = 0; stage <= static_cast<int>(WeedRingManager::TimeConfig.size()); ++stage)
    EXPECT_TRUE(watch.stagesSeen.count(stage)) << "stage " << stage;
  EXPECT_GT(watch.pedestriansDiedOutside, 0);
  EXPECT_EQ(watch.pedestriansDiedInside, 0);  // only the ring kills pedestrians
  EXPECT_GT(watch.mostPolice, 0);
  EXPECT_GT(line["policeCatches"].get<int>(), 0);
  EXPECT_GT(line["carsBroken"].get<int>(), 0);
  // The join flash and the leader's burst played; the dying burst kept to its limit.
  EXPECT_GT(watch.mostEffectCopies[EffectManager::Names::Teleporting], 0);
  EXPECT_GT(watch.mostEffectCopies[EffectManager::Names::MagicNovaBlue], 0);
  EXPECT_GT(watch.mostEffectCopies[EffectManager::Names::MagicBlastRed], 0);
  EXPECT_LE(watch.mostEffectCopies[EffectManager::Names::MagicBlastRed], 31);

  ASSERT_FALSE(watch.demolishedBuildings.empty());
  EXPECT_EQ(line["buildingsDemolished"].get<int>(), static_cast<int>(watch.demolishedBuildings.size()));
  const std::vector<int>& saved = GameSave::Data().unlockBuildings;
  int gone = 0;
  for (const auto& [index, building] : watch.demolishedBuildings) {
    if (building.get()) continue;  // still sinking as the clock ran out: recorded once it is gone
    ++gone;
    ASSERT_LT(index, static_cast<int>(saved.size()));
    EXPECT_NE(saved[index], static_cast<int>(UnlockBuildingState::LOCKED)) << "building " << index;
  }
  EXPECT_GT(gone, 0);
}

}  // namespace
