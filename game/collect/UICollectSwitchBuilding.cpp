/*
 * Makes one child of this object visible and puts the others away; set_index walks through all
 * children on each call, so an index that matches none, such as -1, hides them all.
 */
#include "game/collect/UICollectSwitchBuilding.h"

#include "engine/core/Core.h"

using namespace engine;

using CollectMode::UICollectSwitchBuilding;
ENGINE_COMPONENT(UICollectSwitchBuilding);

namespace CollectMode {

namespace {
const Vector3 kAway(1000.0f, 1000.0f, 1000.0f);
}

void UICollectSwitchBuilding::set_index(int i) {
  index_ = i;
  for (int k = 0; k < transform()->childCount(); ++k) {
    Transform* child = transform()->GetChild(k);
    const bool shown = k == index_;
    child->set_localScale(shown ? Vector3::one : Vector3::zero);
    child->set_localPosition(shown ? Vector3::zero : kAway);
  }
}

}  // namespace CollectMode
