#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "game/flow/SceneAction.h"

/// Passes clicks on its own area on to another object's click handlers (a large hit area for a
/// small button), then runs its action list when that object took the click.
class EventForward : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> target;
  std::vector<SceneAction> OnAreaClick;

  void OnPointerClick(engine::PointerEventData& e) override;

  template <class V>
  void Visit(V& v) {
    v("target", target);
    v("OnAreaClick", OnAreaClick);
  }
};
