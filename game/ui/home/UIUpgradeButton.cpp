/*
 * Sells levels of one of three upgrades for the save record's gold or for a watched video. Start
 * picks the upgrade from the sibling index, Init sets what stays fixed for it, and Refresh shows
 * what depends on level and gold. A purchase goes through UpgradeAbility, which raises the level,
 * saves, and refreshes the whole strip because its buttons spend the same gold. Refresh also
 * stores upgradeCost, the price the buy branch charges, so it has to run before a purchase and
 * again after each level change.
 */
#include "game/ui/home/UIUpgradeButton.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAtlasFrame.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/UIRollNumber.h"
#include "game/ui/kit/UITwoStateSwitch.h"
#include "game/ui/screens/ScreenServices.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::I18n::I18N;
using QorUtils::I18n::LanguageCode;

ENGINE_COMPONENT(UIUpgradeButton);

// Both arrays share one order, income, attack, followers, which must match the cases of SaveField
// and kStartCrowd.
const std::array<std::string, 3> UIUpgradeButton::propertyI18NTextArray = {"^extra_income", "^attack_power",
                                                                           "^current_followers"};
const std::array<std::string, 3> UIUpgradeButton::propertyTextArray = {"Extra Income", "Attack Power",
                                                                       "Current Followers"};

namespace {
constexpr int kStartCrowd = 2;  // the upgrade whose value is a number of followers
constexpr float kPunch = 0.5f;
constexpr int kPunchVibrato = 5;

// Without a language table the answer is no, and the labels keep the normal font style.
bool IsChinese() {
  const I18N* table = I18N::Instance();
  return table && (table->gameLang() == LanguageCode::ZH || table->gameLang() == LanguageCode::TW);
}
}  // namespace

// Income and attack read the same ability table, so equal levels show equal numbers: an ability
// value of 0.25 is shown as 25. The start crowd is a plain count and is not scaled.
float UIUpgradeButton::ValueFor(int index, int level) {
  if (index == kStartCrowd) return static_cast<float>(ConfigManager::GetStartBiggerAmount(level));
  return ConfigManager::GetAbilityValue(level) * 100.0f;
}

void UIUpgradeButton::Awake() { WireButtons(); }

// Not in Awake: on the first scene of a run the record is loaded by the flow controller's Awake,
// which may come after this one.
void UIUpgradeButton::Start() { Init(transform()->GetSiblingIndex()); }

void UIUpgradeButton::WireButtons() {
  Ref<UIUpgradeButton> self(this);
  for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) {
    // The object's name decides what the button does. A child button with another name is left
    // unwired, and renaming one of these two cuts it off.
    const std::string type = b->gameObject()->name();
    if (type != "buy" && type != "video") continue;
    b->onClick.AddListener([self, type] {
      if (UIUpgradeButton* button = self.get()) button->OnButtonDown(type);
    });
  }
}

void UIUpgradeButton::Init(int index) {
  initialized_ = true;
  // The clamp keeps the array lookups below in range: a fifth sibling, index 4, becomes upgrade 2.
  curIndex = std::clamp(index, 0, 2);
  if (UIRollNumber* value = propertyPower.get()) {
    const bool followers = curIndex == kStartCrowd;
    value->valueType = followers ? UIRollNumber::VALUE_TYPE::INTEGER : UIRollNumber::VALUE_TYPE::FIXED_1;
    value->showPlusSymbol = followers;
    if (followers) value->formatTemplate = UIRollNumber::REPLACE_STRING;
  }
  const size_t i = static_cast<size_t>(curIndex);
  const std::string name = I18N::Translate(propertyI18NTextArray[i], propertyTextArray[i]);
  const FontStyle style = IsChinese() ? FontStyle::Bold : FontStyle::Normal;
  for (const Ref<Text>& ref : {textProperty, textPropertyBig})
    if (Text* label = ref.get()) {
      label->text = name;
      label->fontStyle = style;
    }
  // The icons are listed start crowd, attack, income: the reverse of the strip's order.
  for (UIFrameIndex* icon : gameObject()->GetComponentsInChildren<UIFrameIndex>(true)) icon->set_index(2 - curIndex);
  // Comes after the index and the number format are set, since the value it shows depends on both.
  Refresh(true);
}

// Returns a reference into the save record, so AddAbilityLevel can write through it. Index 2 takes
// the default branch.
int& UIUpgradeButton::SaveField() const {
  GameSave::SaveData& save = GameSave::Data();
  switch (curIndex) {
    case 0: return save.levelIncomeAddition;
    case 1: return save.levelBuildingDamage;
    default: return save.levelStartBigger;
  }
}

// A negative saved level counts as 0. AddAbilityLevel builds on this, so a stored -3 becomes 1 and
// not -2.
int UIUpgradeButton::GetAbilityLevel() const { return std::max(SaveField(), 0); }

void UIUpgradeButton::AddAbilityLevel() { SaveField() = GetAbilityLevel() + 1; }

void UIUpgradeButton::Refresh(bool init) {
  const int level = GetAbilityLevel();
  const int gold = GameSave::Data().gold;
  if (UIRollNumber* value = propertyPower.get()) {
    if (init)
      value->ForceSetValue(ValueFor(curIndex, level));
    else
      value->ScrollTo(ValueFor(curIndex, level));
  }
  upgradeCost = ConfigManager::GetUpgradeCost(level);
  if (UIRollNumber* cost = costPeople.get()) cost->ScrollTo(static_cast<float>(upgradeCost));
  // With 50 gold and a price of 100, level 3 offers the video, while level 0 keeps the buy button
  // and a press there just plays the error sound. A video level offers the video however much gold
  // there is.
  const bool video = (gold < upgradeCost && level > 0) || ConfigManager::IsVideoAbilityLevel(level);
  if (UITwoStateSwitch* kind = buttonTypeIndex.get()) kind->set_index(video ? 1 : 0);
  // Saved levels count from 0 and the label from 1: level 0 reads "Lv.1".
  if (Text* label = textLevelNumber.get()) label->text = "Lv." + std::to_string(level + 1);
  SweepLightBar();
  for (const Ref<GameObject>& tip : canUpgradeTips)
    if (GameObject* go = tip.get()) go->SetActive(gold >= upgradeCost);
}

void UIUpgradeButton::SweepLightBar() {
  Image* bar = lightBar.get();
  if (!bar) return;
  // A sweep still running is stopped first, or its completion would hide the bar in the middle of
  // the new one.
  for (Tween& t : sweep_) t.Kill();
  sweep_.clear();
  bar->gameObject()->SetActive(true);
  bar->color = Color::white;
  bar->fillAmount = 0.0f;
  Ref<Image> barRef(bar);
  // The fill takes 0.3 seconds and then hides the bar, so the 0.5 second fade is cut short before
  // the bar is fully transparent.
  sweep_.push_back(UiTweens::DOFade(bar, 0.0f, 0.5f).SetTarget(this));
  sweep_.push_back(UiTweens::DOFillAmount(bar, 1.0f, 0.3f).SetTarget(this).OnComplete([barRef] {
    if (Image* b = barRef.get()) b->gameObject()->SetActive(false);
  }));
}

void UIUpgradeButton::OnButtonDown(const std::string& type) {
  if (type == "buy") {
    GameSave::SaveData& save = GameSave::Data();
    // Gold equal to the price is enough and leaves 0.
    if (save.gold < upgradeCost) {
      PlayButtonSound("btn_error");
      return;
    }
    // Paid before UpgradeAbility, which saves the record and refreshes the strip; paid later, both
    // would still hold the old gold.
    save.gold -= upgradeCost;
    UpgradeAbility();
    PlayButtonSound("btn_buy");
  } else if (type == "video") {
    if (videoAsked_) return;  // one video at a time: a second tap must not buy a second level
    PlayButtonSound("btn_buy");
    ReportEvent("levelup");
    // Set before the request, so that an answer given at once clears the flag for good instead of
    // having it set again afterwards.
    videoAsked_ = true;
    Ref<UIUpgradeButton> self(this);
    RequestRewardVideo([self](bool watched) {
      UIUpgradeButton* button = self.get();
      if (!button) return;
      // Cleared whether or not the video was watched, so the player can ask again after breaking
      // off.
      button->videoAsked_ = false;
      if (watched) button->UpgradeAbility();
    });
  }
}

void UIUpgradeButton::UpgradeAbility() {
  PlayButtonSound("upgrade");
  AddAbilityLevel();
  // The level is already raised when the event goes out, and the save follows it.
  GlobalEvent::Dispatcher(GlobalEvents::OnUpgradeAbility);
  GameSave::Save();
  // The strip's children include this button, so it is refreshed in the loop too. Without a parent
  // it refreshes just itself.
  if (Transform* strip = transform()->parent()) {
    for (Transform* sibling : strip->children())
      if (auto* button = sibling->gameObject()->GetComponent<UIUpgradeButton>()) button->Refresh(false);
  } else {
    Refresh(false);
  }
  LoopAnimate();
}

void UIUpgradeButton::LoopAnimate() {
  // A new level while the last punch still runs: finish that one first, or the scales drift.
  for (Tween& t : loop_) t.Kill(true);
  loop_.clear();
  const Vector3 punch = Vector3::one * 0.2f;
  auto punchScale = [&](Transform* t, const Vector3& by) {
    loop_.push_back(DOPunchScale(t, by, kPunch, kPunchVibrato, 0.0f).SetEase(Ease::Linear).SetTarget(this));
  };
  // Refresh has already chosen between the buy and video looks, so the punches land on the
  // children of the one now shown.
  if (UITwoStateSwitch* kind = buttonTypeIndex.get())
    if (GameObject* shown = kind->current())
      for (Transform* child : shown->transform()->children()) punchScale(child, punch);
  if (UIRollNumber* value = propertyPower.get()) punchScale(value->transform(), punch);
  Image* light = lightImage.get();
  if (!light) return;
  light->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
  punchScale(light->transform(), Vector3(0.4f, 0.0f, 0.0f));
  // The light waits 0.3 seconds, is brightest at 0.6 and gone at 1.0, outlasting the 0.5 second
  // punches.
  Sequence flash = Tweens::NewSequence();
  flash.AppendInterval(0.3f);
  flash.Append(UiTweens::DOFade(light, 1.0f, 0.3f));
  flash.Append(UiTweens::DOFade(light, 0.0f, 0.4f));
  flash.SetTarget(this);
  loop_.push_back(flash);
}
