#pragma once
#include "engine/core/Behaviour.h"

namespace CollectMode {

/// The city switch: the child at `index` is shown (scale 1 at the origin), every other child is
/// put away (scale 0, far off), so only one city is in view and in the way of taps.
class UICollectSwitchBuilding : public engine::Behaviour {
 public:
  int index() const { return index_; }
  /// Shows child `i` and hides the rest.
  void set_index(int i);

  template <class V>
  void Visit(V& v) {
    v("index", index_);
  }

 private:
  int index_ = 0;
};

}  // namespace CollectMode
