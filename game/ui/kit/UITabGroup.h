#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

/// A row of tabs: every child with a Button is a tab, and a click on one selects it. A click on
/// the selected tab closes it again when `allowSwitchOff` is set. The group draws nothing: its
/// owner hears each child's state and then the change, and makes the look.
class UITabGroup : public engine::Behaviour {
 public:
  int selectedIndex = -1;                                 // child index of the selected tab; -1 when none is
  bool allowSwitchOff = true;                             // a click on the selected tab leaves none selected
  engine::UiEvent<engine::GameObject*, bool> onTabState;  // each child, selected or not
  engine::UiEvent<int> onTabChanged;                      // after a switch; -1 when none is left

  /// Selects the child at `index` (out of range: none), tells every child's state and then the
  /// change; nothing when that is already the selection.
  void Select(int index);
  /// What a click on the child at `index` does.
  void OnTabClicked(int index);

  /// Wires the children's buttons and tells every child its state, without a change.
  void Start() override;

  template <class V>
  void Visit(V& v) {
    v("selectedIndex", selectedIndex);
    v("allowSwitchOff", allowSwitchOff);
  }

 private:
  void TellStates();
};
