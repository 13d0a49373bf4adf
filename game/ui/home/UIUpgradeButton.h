#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIRollNumber;
class UITwoStateSwitch;

/// One upgrade of the home screen's strip, chosen by its place among its siblings: extra
/// income, attack power or the start crowd. It shows the level, the value and the price, and
/// raises the level for coins or, when the coins do not reach, for a rewarded video.
class UIUpgradeButton : public engine::Behaviour {
 public:
  /// Text keys and English defaults of the three upgrades, by index.
  static const std::array<std::string, 3> propertyI18NTextArray;
  static const std::array<std::string, 3> propertyTextArray;

  engine::Ref<engine::Text> textProperty;                       // the name, collapsed look
  engine::Ref<engine::Text> textPropertyBig;                    // the name, expanded look
  engine::Ref<engine::Text> textLevelNumber;                    // "Lv." and the level
  std::vector<engine::Ref<engine::GameObject>> canUpgradeTips;  // shown while the coins reach
  engine::Ref<UIRollNumber> propertyPower;                      // the value
  engine::Ref<UIRollNumber> costPeople;                         // the price in coins
  engine::Ref<UITwoStateSwitch> buttonTypeIndex;                // 0 buy, 1 video
  engine::Ref<engine::Image> lightBar;                          // optional sweep on refresh
  engine::Ref<engine::Image> lightImage;                        // flash on upgrade
  int curIndex = 0;
  int upgradeCost = 0;

  /// Takes the upgrade `index` (clamped to 0..2): names, value format, icons, then Refresh(true).
  void Init(int index);
  /// The saved level of this upgrade (never below 0).
  int GetAbilityLevel() const;
  /// One level more in the save record (not saved yet).
  void AddAbilityLevel();
  /// The upgrade is made: sound, level, event, save, every sibling button shows the new coins.
  void UpgradeAbility();
  /// The punch and flash that greet a new level.
  void LoopAnimate();
  /// Shows level, value, price, buy or video and the hints; `init` sets the value without rolling.
  void Refresh(bool init);
  /// "buy" spends the coins, "video" offers a rewarded video.
  void OnButtonDown(const std::string& type);
  /// False until Init has run: before it the button knows neither its upgrade nor its price.
  bool initialized() const { return initialized_; }

  /// The value shown for `index` at `level`: a percentage for income and attack, the extra
  /// followers for the start crowd.
  static float ValueFor(int index, int level);

  void Awake() override;
  void Start() override;

  template <class V>
  void Visit(V& v) {
    v("textProperty", textProperty);
    v("textPropertyBig", textPropertyBig);
    v("textLevelNumber", textLevelNumber);
    v("canUpgradeTips", canUpgradeTips);
    v("propertyPower", propertyPower);
    v("costPeople", costPeople);
    v("buttonTypeIndex", buttonTypeIndex);
    v("lightBar", lightBar);
    v("lightImage", lightImage);
  }

 private:
  int& SaveField() const;
  void SweepLightBar();
  void WireButtons();
  std::vector<engine::Tween> sweep_;
  std::vector<engine::Tween> loop_;
  bool videoAsked_ = false;
  bool initialized_ = false;
};
