#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/ColorMask.h"

/// One cell of the skin shop's grid: an unlocked skin the player can wear, or the next skin with
/// the number of people still missing for it.
class CellShopItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> mSkinImage;
  engine::Ref<engine::GameObject> mSelectBox;  // marks the skin in use
  engine::Ref<engine::Button> mButton;
  engine::Ref<engine::GameObject> mNextSkin;  // the next-skin panel of a locked cell
  engine::Ref<engine::Text> mNumberText;      // people still missing
  engine::Ref<ColorMask> mNextSkinPreview;    // the next skin's live silhouette, filled as people come; may be absent
  int index = -1;                             // skin level shown, -1 for the next skin
  int skin = -1;                              // skin id
  bool isUnlock = false;

  /// Shows skin level `index`; -1 or a level not yet owned shows the locked next-skin cell.
  void Init(int index);
  /// Wears the cell's skin, or refuses with an error sound when it is locked.
  void OnSelectCell();
  /// People still missing for the next skin: never below zero.
  static int PeopleMissing();
  /// Share of the next skin's own cost already collected, 0..1.
  static float NextSkinProgress();

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("mSkinImage", mSkinImage);
    v("mSelectBox", mSelectBox);
    v("mButton", mButton);
    v("mNextSkin", mNextSkin);
    v("mNumberText", mNumberText);
    v("mNextSkinPreview", mNextSkinPreview);
  }

 private:
  void ShowNextSkinPreview();
};
