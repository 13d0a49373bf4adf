#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/world/BhvEasyPool.h"

/// The layer of floating crowd numbers ("+1", "-1", "+10") that rise from where the player's
/// crowd gained or lost people. Texts come from a pool of at most `kMaxTexts`.
class UIPopTextArea : public engine::Behaviour {
 public:
  static constexpr int kMaxTexts = 50;

  engine::Ref<BhvEasyPool> pool;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> rect;

  /// Floats `text` up from where `worldPosition` shows; a colour of all zeros is the player
  /// team's colour. Dropped when the pool is used up.
  void PopText(const engine::Vector3& worldPosition, const std::string& text, bool bigger,
               const engine::Color& textColor);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("pool", pool);
  }
};
