#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Core.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "tests/integration/HeadlessSession.h"

using namespace engine;

namespace {

// Checks the crowd rules' bookkeeping after a frame; returns the first broken rule, or "".
std::string BrokenRule() {
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return "";
  std::set<const NpcAgent*> seen;
  for (auto& ref : registry->leaderList) {
    PlayerAgent* leader = ref.get();
    if (!leader || leader->isDeath) continue;
    const std::string who = "team " + std::to_string(leader->teamId());
    Transform* root = leader->childRoot.get();
    if (!root) return who + " has no follower node";
    int followers = 0;
    for (Transform* c : root->children()) {
      auto* npc = c->gameObject()->GetComponent<NpcAgent>();
      if (!npc || c->gameObject()->isDestroying()) continue;
      ++followers;
      if (npc->leader.get() != leader) return who + ": a follower under its node follows someone else";
      if (npc->teamId() != leader->teamId()) return who + ": a follower carries team " + std::to_string(npc->teamId());
      if (!seen.insert(npc).second) return who + ": a follower counted twice";
    }
    if (leader->amount != 1 + followers)
      return who + ": amount " + std::to_string(leader->amount) + " with " + std::to_string(followers) + " followers";
    if (leader->teamData && leader->teamData->childCount != leader->amount)
      return who + ": childCount " + std::to_string(leader->teamData->childCount) + " for amount " +
             std::to_string(leader->amount);
  }
  for (auto& ref : registry->walkNpcList)
    if (const NpcAgent* npc = ref.get(); npc && npc->currentState == NpcAgent::State::Following)
      return "a walking pedestrian follows a leader";
  for (auto& ref : registry->walkNpcList)
    if (const NpcAgent* npc = ref.get(); npc && seen.count(npc)) return "an agent is walking and following at once";
  return "";
}

// Every agent in the scene that follows someone must be under a living leader.
std::string OrphanedFollower(const std::set<const NpcAgent*>& all) {
  for (const NpcAgent* npc : all) {
    if (npc->currentState != NpcAgent::State::Following) continue;
    const PlayerAgent* leader = npc->leader.get();
    if (!leader) return "a follower without a leader";
    if (npc->transform()->parent() != leader->childRoot.get()) return "a follower outside its leader's node";
  }
  return "";
}

// Every crowd member under `node`: followers hang under the leaders' nodes inside the registry,
// pedestrians under its pedestrian root.
void Collect(Transform* node, std::set<const NpcAgent*>& out) {
  if (!node) return;
  if (const auto* npc = node->gameObject()->GetComponent<NpcAgent>()) {
    if (!node->gameObject()->isDestroying()) out.insert(npc);
    return;
  }
  for (Transform* c : node->children()) Collect(c, out);
}

TEST(CrowdInvariants, EveryFrameOfAHeadlessMatchKeepsTheCrowdBookkeeping) {
  HeadlessSession session("crowd", /*engineSeed=*/11);
  HeadlessMatchOptions options;
  options.matches = 1;
  options.seed = 5;
  options.autostart = true;
  AutoPlayer::Spawn();  // the player's crowd takes part in the rules too
  HeadlessMatchRunner runner(options, [](const std::string&) {});
  runner.BeforeFirstScene();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));

  int checkedFrames = 0, maxCrowd = 0, joins = 0;
  std::map<int, int> lastAmount;
  // 50 s of frames, home screen and start included: enough for crowds to meet, take from each
  // other and lose stragglers.
  for (int frame = 0; frame < 60 * 50 && !runner.finished(); ++frame) {
    session.Frame(runner);
    const LevelManager* level = LevelManager::Instance();
    if (!level || !level->GameReady) continue;
    ++checkedFrames;
    const std::string broken = BrokenRule();
    ASSERT_EQ(broken, "") << "frame " << frame;
    std::set<const NpcAgent*> all;
    Collect(AgentManager::Instance()->transform(), all);
    Collect(AgentManager::Instance()->npcRoot.get(), all);
    ASSERT_EQ(OrphanedFollower(all), "") << "frame " << frame;
    for (auto& ref : AgentManager::Instance()->leaderList)
      if (const PlayerAgent* l = ref.get()) {
        maxCrowd = std::max(maxCrowd, l->amount);
        auto [it, fresh] = lastAmount.try_emplace(l->teamId(), l->amount);
        if (!fresh && it->second != l->amount) {
          if (l->amount > it->second) ++joins;
          it->second = l->amount;
        }
      }
  }
  EXPECT_GT(checkedFrames, 60 * 30);
  // The rules were exercised, not just an idle city checked.
  EXPECT_GT(joins, 20);
  EXPECT_GT(maxCrowd, 10);
}

}  // namespace
