/*
 * Builds the match figures by looking at the scene after each frame instead of listening for
 * events. Begin clears the tallies and must run before Sample, which reads the AgentManager's
 * lists and keeps peaks, ids and last cool-downs. Followers taken are the exception: probes placed
 * on the leaders share a counter with this class.
 */
#include "game/flow/MatchTally.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/core/AgentManager.h"
#include "game/core/PlayerAgent.h"
#include "game/core/PoliceAgent.h"
#include "game/flow/TakeOverProbe.h"
#include "game/world/Building.h"
#include "game/world/BuildingsManager.h"
#include "game/world/Car.h"

using namespace engine;

namespace {

// A broken car stays in the city for over three seconds before it goes, so a look every few
// frames sees every one.
constexpr int kCarLookEveryFrames = 10;

// Buildings already shaking down or being destroyed are left out only when `standingOnly` is set.
int CountBuildings(bool standingOnly) {
  BuildingsManager* buildings = BuildingsManager::Instance();
  if (!buildings) return 0;
  int n = 0;
  for (Transform* c : buildings->transform()->children()) {
    const Building* b = c->gameObject()->GetComponent<Building>();
    if (!b) continue;
    if (!standingOnly || (!b->isShakeDown && !c->gameObject()->isDestroying())) ++n;
  }
  return n;
}

}  // namespace

void MatchTally::Begin() {
  peaks_.clear();
  brokenCars_.clear();
  policeCoolDown_.clear();
  policeCatches_ = 0;
  // A fresh counter, not a zeroed one, so probes given the previous match's counter cannot add to
  // this one.
  taken_ = std::make_shared<int>(0);
  buildingsAtStart_ = CountBuildings(/*standingOnly=*/false);
  frames_ = 0;
}

void MatchTally::Sample() {
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  for (auto& ref : registry->leaderList)
    if (const PlayerAgent* l = ref.get(); l && !l->isDeath) {
      int& peak = peaks_[l->teamId()];
      peak = std::max(peak, l->amount);
    }
  ProbeNewLeaders();
  SamplePolice();
  // Looks at frames 0, 10, 20 and so on; the id set counts a car once however many looks find it
  // broken.
  if (frames_++ % kCarLookEveryFrames == 0) SampleCars();
}

// The probe itself marks a leader as handled, so running this every sample reaches leaders who
// join later without adding a second one.
void MatchTally::ProbeNewLeaders() {
  for (auto& ref : AgentManager::Instance()->leaderList) {
    PlayerAgent* l = ref.get();
    if (!l || l->GetComponent<TakeOverProbe>()) continue;
    l->gameObject()->AddComponent<TakeOverProbe>()->takenFromHere = taken_;
  }
}

void MatchTally::SampleCars() {
  Transform* root = AgentManager::Instance()->npcRoot.get();
  if (!root) return;
  for (Transform* c : root->children())
    if (const Car* car = c->gameObject()->GetComponent<Car>(); car && car->isBroken)
      brokenCars_.insert(car->GetInstanceID());
}

void MatchTally::SamplePolice() {
  for (auto& ref : AgentManager::Instance()->policeList) {
    const PoliceAgent* p = ref.get();
    if (!p) continue;
    // The first sight of an officer only stores the value, so a cool-down already running is no
    // catch. After that, 0.2 followed by 1.0 adds one, while 1.0 followed by 0.9 adds none.
    auto [it, fresh] = policeCoolDown_.try_emplace(p->GetInstanceID(), p->checkColliderCD);
    // The cool-down only winds down, except when a catch sets it anew.
    if (!fresh && p->checkColliderCD > it->second) ++policeCatches_;
    it->second = p->checkColliderCD;
  }
}

int MatchTally::peakOf(int teamId) const {
  auto it = peaks_.find(teamId);
  return it == peaks_.end() ? 0 : it->second;
}

// With 40 buildings at the start and 37 standing now the result is 3, including those already gone
// from the scene.
int MatchTally::buildingsDemolished() const { return buildingsAtStart_ - CountBuildings(/*standingOnly=*/true); }
