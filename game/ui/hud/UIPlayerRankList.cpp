/*
 * Shows the team ranking by filling fixed rows from the registry's team list. The list's order is
 * the ranking, so OnLeaderChildrenUpdate sorts it before Redraw reads it; Redraw itself does not
 * sort.
 */
#include "game/ui/hud/UIPlayerRankList.h"

#include "engine/core/Core.h"
#include "game/core/AgentManager.h"

using namespace engine;

ENGINE_COMPONENT(UIPlayerRankList);

namespace {
void ShowRow(CellRankLineData* row, bool on) {
  if (row && row->gameObject()->activeSelf() != on) row->gameObject()->SetActive(on);
}
}  // namespace

void UIPlayerRankList::Awake() {
  instance_ = this;
  for (Transform* child : transform()->children()) child->gameObject()->SetActive(false);
}

void UIPlayerRankList::OnLeaderChildrenUpdate(int, int) {
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  registry->SortTeamOrder();
  Redraw();
}

void UIPlayerRankList::Redraw() {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  const auto& teams = registry->teams;
  // Bounded by both arrays, since one index serves the row and its cached team id.
  for (size_t i = 0; i < rankLinesData.size() && i < cacheRankTeam.size(); ++i) {
    CellRankLineData* row = rankLinesData[i].get();
    const bool has = teams.size() > i && teams[i];
    ShowRow(row, has);
    if (!has) continue;
    if (row) row->Init(static_cast<int>(i), *teams[i]);
    cacheRankTeam[i] = teams[i]->teamId;
  }
  CellRankLineData* own = playerLineData.get();
  if (!own) return;
  // Stays -1 when the player's team is not listed, which hides the extra line below.
  int p = -1;
  for (size_t i = 0; i < teams.size(); ++i)
    if (teams[i] && teams[i]->teamId == 0) p = static_cast<int>(i);
  playerRankIndex = p;
  // Indices start at 0, so the extra line appears from fourth place on.
  ShowRow(own, p >= 3);
  if (p >= 3) own->Init(p, *teams[p]);
}
