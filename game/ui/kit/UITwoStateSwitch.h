#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Shows one of two objects and hides the other: state 0 or state 1 (a buy or a video button, a
/// collapsed or an expanded look). Without `states`, the first two children are the two states.
class UITwoStateSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> states;  // [0] and [1]

  int index() const { return index_; }
  /// Clamps to 0..1, shows that state and hides the other.
  void set_index(int i);
  /// The object of the state shown now (null when it has none).
  engine::GameObject* current() const { return State(index_); }

  void Awake() override { set_index(index_); }

  template <class V>
  void Visit(V& v) {
    v("states", states);
    v("index", index_);
  }

 private:
  engine::GameObject* State(int i) const;
  int index_ = 0;
};
