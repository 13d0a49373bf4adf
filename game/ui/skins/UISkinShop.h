#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RecyclingList.h"

/// The skin shop opened from the home screen: the owned skins in a grid of three a line, the one
/// in use marked, and the next skin with the people still missing for it. The panel slides up
/// from below as the match camera closes in on the leader, and back down as it leaves.
class UISkinShop : public engine::Behaviour {
 public:
  static constexpr float kSlideDistance = 1200.0f;  // canvas units below the panel's place
  static constexpr float kSlideSeconds = 0.4f;

  engine::Ref<engine::RecyclingList> scrollRect;  // one line per three skin levels
  engine::Ref<engine::Transform> mRoot;           // the sliding panel
  engine::Vector3 originRootPos;                  // mRoot's local position when made
  std::function<void()> callback;                 // run once when the window closes

  /// Opens the shop on its first line; `callback` runs once when the player closes it.
  void Init(std::function<void()> callback);
  void PopAnimateEnter();
  /// Slides the panel out; with `hideUI` the window is deactivated once it is gone.
  void PopAnimateExit(bool hideUI);
  void OnButtonDown(const std::string& type);
  /// Redraws the cells in view after a skin was picked.
  void OnSelectPlayerSkin(int index);
  /// Grid lines for `skinRewardLevel` owned levels: the owned ones and the next one, three a line.
  static int LineCount(int skinRewardLevel);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("scrollRect", scrollRect);
    v("mRoot", mRoot);
  }
};
