#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

class UIUpgradeButton;
class UIUpgradeTab;

/// The automatic player's choices between matches. While the home screen shows its upgrade
/// strip and no match runs, it spends the coins on upgrades, always the cheapest one it can pay
/// for, through the strip's own buy buttons, and wears the newest skin it has unlocked. The
/// window pilot waits for it before it presses start.
class MetaPlanner : public engine::Behaviour {
 public:
  /// True while a strip shows that the planner has not made its choices for yet.
  bool Pending() const;
  /// The choices for the strip shown now; nothing when none shows or a match runs.
  void Plan();

  /// The button the rule buys from next: the cheapest the coins pay for, the first of equal
  /// ones; null when the coins pay for none.
  static UIUpgradeButton* CheapestAffordable(const std::vector<UIUpgradeButton*>& buttons, int gold);
  /// The skin level the rule wears: the newest unlocked one.
  static int NewestUnlockedSkin();

  void Update() override { Plan(); }

 private:
  UIUpgradeTab* ShownStrip() const;
  static std::vector<UIUpgradeButton*> ButtonsOf(const UIUpgradeTab* strip);
  void BuyUpgrades(const std::vector<UIUpgradeButton*>& buttons);
  void WearNewestSkin();
  int plannedStrip_ = 0;  // instance id of the strip the choices were made for
};
