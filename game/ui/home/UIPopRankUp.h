#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"

/// The rank-up window: the old rank's caption slides out to the right while the new one slides
/// in from the left, and the rank icon shrinks away and comes back as the new rank's.
class UIPopRankUp : public engine::Behaviour {
 public:
  static constexpr float kTextY = -100.0f;         // canvas units, both captions at rest
  static constexpr float kTextSlide = 500.0f;      // canvas units the captions travel
  static constexpr float kTextDelay = 1.0f;        // seconds before the captions move
  static constexpr float kTextSeconds = 0.5f;      // seconds of their slide and fade
  static constexpr float kIconDelay = 0.4f;        // seconds before the icon shrinks
  static constexpr float kIconShrink = 0.4f;       // seconds of the shrink
  static constexpr float kIconRegrowDelay = 0.3f;  // seconds between the swap and the regrowth
  static constexpr float kIconGrow = 0.4f;         // seconds of the regrowth

  engine::Ref<engine::UIAtlasFrame> iconRank;
  engine::Ref<engine::Text> rankTextOld;
  engine::Ref<engine::Text> rankTextNew;
  std::function<void()> callback;  // run when the window is closed

  /// Opens on rank `preRank`, then plays the change to `nextRank` (levels from 0).
  void Init(int preRank, int nextRank, std::function<void()> onClose);
  /// Every press clicks; "close" runs the callback and plays the exit.
  void OnButtonDown(const std::string& type);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("iconRank", iconRank);
    v("rankTextOld", rankTextOld);
    v("rankTextNew", rankTextNew);
  }

 private:
  void PlayTexts(int preRank, int nextRank);
  void PlayIcon(int preRank, int nextRank);
  bool closing_ = false;
};
