/*
 * Turns a grid line index into the skins its cells show. ScrollCellIndex numbers the positions
 * from the line index, SlotAt maps each one to a skin level, the next-skin mark or hidden, and
 * visible cells are initialised with that result.
 */
#include "game/ui/skins/CellShopOneLine.h"

#include "engine/core/Core.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameSave.h"
#include "game/ui/skins/CellShopItem.h"

using namespace engine;

ENGINE_COMPONENT(CellShopOneLine);

int CellShopOneLine::SlotAt(int s, int skinRewardLevel) {
  const int r = skinRewardLevel;
  if (s > r) return kHidden;
  if (s == 0) return 0;  // the first skin always comes first
  // With r = 4 and more skins to earn, positions 0 to 5 give 0, 3, 2, 1, -1, hidden.
  if (s < r) return r - s;
  // With every skin owned there is no next one to work towards.
  return r < static_cast<int>(ConfigManager::SkinIdList.size()) ? -1 : kHidden;
}

std::vector<CellShopItem*> CellShopOneLine::Cells() const {
  std::vector<CellShopItem*> cells;
  for (Transform* child : transform()->children())
    if (auto* cell = child->gameObject()->GetComponent<CellShopItem>()) cells.push_back(cell);
  return cells;
}

void CellShopOneLine::ScrollCellIndex(int index) {
  lineIndex = index;
  const int r = GameSave::Data().skinRewardLevel;
  const std::vector<CellShopItem*> cells = Cells();
  for (int j = 0; j < static_cast<int>(cells.size()) && j < kCellsPerLine; ++j) {
    const int slot = SlotAt(kCellsPerLine * index + j, r);
    // Set both ways, because a reused line may have hidden this cell earlier.
    cells[j]->gameObject()->SetActive(slot != kHidden);
    if (slot != kHidden) cells[j]->Init(slot);
  }
}
