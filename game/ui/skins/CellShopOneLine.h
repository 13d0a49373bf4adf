#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

class CellShopItem;

/// One line of the skin shop's grid: three cells, filled by the scrolling list.
class CellShopOneLine : public engine::Behaviour {
 public:
  int lineIndex = -1;

  /// Fills the three cells of grid line `index`: the first skin first, then the owned skins from
  /// the newest down, then the next skin; positions past that are hidden.
  void ScrollCellIndex(int index);
  /// What grid position `s` shows for `skinRewardLevel` owned levels: a skin level, -1 for the
  /// next skin, or `kHidden`.
  static int SlotAt(int s, int skinRewardLevel);
  static constexpr int kHidden = -2;
  static constexpr int kCellsPerLine = 3;

  /// The cells below this line, in order.
  std::vector<CellShopItem*> Cells() const;
};
