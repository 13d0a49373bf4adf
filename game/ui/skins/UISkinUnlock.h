#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/ColorMask.h"
#include "game/ui/screens/SkinUnlockRequest.h"

/// After a match: the player's followers are counted one small step a frame into the people
/// collected over all matches, the next skin's silhouette filling as they go; each skin earned on
/// the way is celebrated for two seconds before the counting goes on. A touch counts faster.
class UISkinUnlock : public engine::Behaviour {
 public:
  static constexpr float kCelebrateSeconds = 2.0f;
  static constexpr float kCloseDelaySeconds = 2.0f;

  engine::Ref<ColorMask> colorMask;      // the next skin's silhouette, filled as progress grows
  engine::Ref<engine::Image> lightPic;   // light burst of an unlock
  engine::Ref<engine::Text> numberText;  // progress in percent
  int curCollectPeople = 0;              // running total while counting
  int peopleAdd = 0;                     // people still to count
  int _skinLevelSumPeople = 0;           // people needed to own the next level
  int _skinLevelNeedPeople = 0;          // what the next level alone costs
  bool startScroll = true;               // counting is running
  bool speedUpDestroy = false;           // the player touched the screen: count fast
  float progress = 0.0f;                 // share of the next skin's cost collected, 0..1
  std::function<void()> onCompleted;     // run once, 2 s after the counting ends

  /// Starts counting `rewardCount` people; `callback` (when given) runs once the window is done.
  void Init(int rewardCount, std::function<void()> callback = nullptr);
  /// The next level's costs and preview.
  void UpdateData();
  /// Celebrates the level just earned, then counts on.
  void UnlockNewSkin();
  /// Stores the people counted and runs the callback two seconds later.
  void Close();
  /// Developer check: the window counting 500 people.
  void Test();
  /// People counted in one frame with `peopleAdd` still to count.
  static int StepFor(int peopleAdd, bool speedUp);
  /// The result window's hand-over.
  void OpenSkinUnlock(const SkinUnlockRequest& request);

  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("colorMask", colorMask);
    v("lightPic", lightPic);
    v("numberText", numberText);
  }

 private:
  float ComputeProgress() const;
  void CountStep();
  engine::Routine _UnlockNewSkin();
  engine::Routine _DelayClose(float seconds);
  bool opened_ = false;  // counting starts with Init, never with the window's first frame
  bool closing_ = false;
};
