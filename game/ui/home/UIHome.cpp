/*
 * Runs the home screen: it fills in the score and name, routes button presses by their type
 * string, and leads into the match, the skin shop or the collection scene. Start also looks
 * through the saved buildings for newly collected ones and animates them towards the collect
 * button. Once a match start or Close sets starting_, button presses are ignored. Callbacks that
 * may run later hold a Ref and check it, since the window can be gone by then.
 */
#include "game/ui/home/UIHome.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/UnlockBuildingState.h"
#include "game/ui/kit/I18NText.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/ScreenServices.h"
#include "game/ui/skins/UISkinShop.h"
#include "game/world/BuildingsManager.h"
#include "game/world/CameraManager.h"

using namespace engine;
using namespace QorEvents;

ENGINE_COMPONENT(UIHome, Close);

namespace {
constexpr float kTitleFadeSeconds = 0.3f;
constexpr float kPunchDelaySeconds = 1.0f;
const Vector3 kHomeCameraOffset(0.0f, -2.0f, 0.0f);  // the city sits a little lower behind the home screen

// Does nothing without a camera manager, so callers need no check of their own.
void SetCameraOffset(const Vector3& offset) {
  if (CameraManager* camera = CameraManager::Instance()) camera->offset = offset;
}

// Covers the C0 range, DEL with the C1 range, the Unicode line and paragraph separators, and the
// replacement character.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFFFD; }
}  // namespace

// Filters before it cuts, so dropped characters don't use up the limit: 20 characters with 5
// control characters among them keep all 15 others.
std::string UIHome::SaneName(const std::string& name) {
  std::u32string chars = DecodeUtf8(name);
  // A malformed byte decodes to U+FFFD; a name is better without it than with a box.
  std::erase_if(chars, IsControl);
  // Counts code points, not bytes, so the cut can't split a UTF-8 sequence; 16 Chinese characters
  // of three bytes each still fit.
  if (static_cast<int>(chars.size()) > kNameLimit) chars.resize(kNameLimit);
  return EncodeUtf8(chars);
}

void UIHome::Awake() {
  Ref<UIHome> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

// Paired with OnDisable, so a disabled window doesn't react to the skin preview.
void UIHome::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnChangePreviewState, this, &UIHome::OnChangeTitleVisible);
}

void UIHome::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnChangePreviewState, this, &UIHome::OnChangeTitleVisible);
}

void UIHome::Start() {
  if (Text* t = highScoreText.get()) t->text = "x" + std::to_string(GameSave::Data().highScore);
  ShowName();
  if (InputField* field = nameField.get()) {
    Ref<UIHome> self(this);
    field->onEndEdit.AddListener([self](const std::string& name) {
      if (auto* w = self.get()) w->OnChangedName(name);
    });
  }
  if (GameObject* mask = mLockTouchMask.get()) mask->SetActive(false);
  if (GameObject* panel = mSettingPanel.get()) panel->SetActive(false);
  SetCameraOffset(kHomeCameraOffset);
  OnCheckCollectState();
}

// Shows a chosen name as text, but leaves the field empty for the default name so that the
// placeholder shows instead.
void UIHome::ShowName() {
  InputField* field = nameField.get();
  if (!field) return;
  field->characterLimit = kNameLimit;
  const std::string& stored = GameSave::Data().userName;
  if (stored != ConfigManager::DefaultName) {
    field->set_text(SaneName(stored));
    return;
  }
  field->set_text("");
  Transform* placeholder = field->transform()->Find("Placeholder");
  Text* hint = placeholder ? placeholder->gameObject()->GetComponent<Text>() : nullptr;
  if (!hint) return;
  // The translated hint would come back over this one at the next language change.
  if (auto* i18n = hint->gameObject()->GetComponent<QorUtils::I18n::I18NText>()) i18n->set_enabled(false);
  hint->text = kDefaultNamePlaceholder;
}

// Cleans the name before storing it, and saves before telling listeners, so they find the new name
// in the save data.
void UIHome::OnChangedName(const std::string& name) {
  GameSave::Data().userName = SaneName(name);
  GameSave::Save();
  GlobalEvent::Dispatcher(GlobalEvents::OnRefreshPlayerTeamData);
}

// The check comes before the sounds as well, so a press after the match has started is silent.
void UIHome::OnButtonDown(const std::string& type) {
  if (starting_) return;
  if (type == "start") {
    PlayButtonSound("btn_click");
    StartGame();
  } else if (type == "start+10") {
    PlayButtonSound("btn_buy");
    StartBigger();
  } else if (type == "skins") {
    PlayButtonSound("btn_click");
    ReportEvent("skins");
    OpenSkinShop();
  } else if (type == "collect") {
    PlayButtonSound("btn_click");
    ReportEvent("build");
    if (GameManager* gm = GameManager::Instance()) gm->GoToCollectScene();
  } else if (type == "settings") {
    PlayButtonSound("btn_click");
    if (GameObject* panel = mSettingPanel.get()) panel->SetActive(!panel->activeSelf());
  }
}

// Leaves before touching the camera when there is no shop window, because only the callback given
// to Init puts the home offset back.
void UIHome::OpenSkinShop() {
  UIManager* ui = UIManager::Instance();
  UISkinShop* shop = ui ? ui->GetWindow<UISkinShop>() : nullptr;
  if (!shop) return;
  SetCameraOffset(Vector3::zero);  // the shop's camera closes in on the leader itself
  shop->Init([] { SetCameraOffset(kHomeCameraOffset); });
}

// The flag is set only once a manager is found, since otherwise the buttons would go dead with no
// match coming. It is set before the call, so presses during the start are already ignored.
void UIHome::StartGame() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  starting_ = true;
  gm->StartGame();
}

// Followers are not added here but in OnStartBiggerVideo, once the video request answers.
void UIHome::StartBigger() {
  if (videoAsked_) return;  // the video on its way is the one answer
  videoAsked_ = true;
  ReportEvent("buff");
  Ref<UIHome> self(this);
  RequestRewardVideo([self](bool watched) {
    if (auto* w = self.get()) w->OnStartBiggerVideo(watched);
  });
}

// Clears the request flag first, whatever the answer, so that an unwatched video can be asked for
// again. If the match began in the meantime, no followers are added. Without a leader the match
// still starts, just without the extra followers.
void UIHome::OnStartBiggerVideo(bool watched) {
  videoAsked_ = false;
  if (!watched || starting_) return;
  AgentManager* registry = AgentManager::Instance();
  if (PlayerAgent* leader = registry ? registry->playerLeader.get() : nullptr)
    registry->CreateFollowersToLeader(leader, kStartBiggerFollowers, true, true);
  StartGame();
}

void UIHome::OnChangeTitleVisible(bool state) {
  // The value serves as both alpha and scale: an open preview (true) fades the logo and shrinks
  // the people to 0, and closing it brings both back to 1.
  const float to = state ? 0.0f : 1.0f;
  if (Image* logo = mTitleLogo.get()) UiTweens::DOFade(logo, to, kTitleFadeSeconds).SetTarget(logo->gameObject());
  if (GameObject* people = mRewardPeople.get()) DOScale(people->transform(), to, kTitleFadeSeconds).SetTarget(people);
}

// Found by position, so the badge must stay the button's first child; null if there is no button
// or it has no children.
GameObject* UIHome::Badge() const {
  Button* button = mButtonCollect.get();
  Transform* t = button ? button->transform() : nullptr;
  return t && t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

// Moves each HAS_COLLECT building on to HAS_COLLECT_ENTER_HOME, so the next check doesn't count it
// as new again. With two such buildings, both indexes enter the cache, the badge lights and two
// pictures may fly; a second check finds none and hides the badge.
void UIHome::OnCheckCollectState() {
  GameSave::SaveData& save = GameSave::Data();
  bool foundNew = false;
  for (size_t i = 0; i < save.unlockBuildings.size(); ++i) {
    if (save.unlockBuildings[i] != static_cast<int>(UnlockBuildingState::HAS_COLLECT)) continue;
    save.unlockBuildings[i] = static_cast<int>(UnlockBuildingState::HAS_COLLECT_ENTER_HOME);
    const int index = static_cast<int>(i);
    if (std::find(_cacheListBuildingCollect.begin(), _cacheListBuildingCollect.end(), index) !=
        _cacheListBuildingCollect.end())
      continue;
    _cacheListBuildingCollect.push_back(index);
    foundNew = true;
  }
  if (GameObject* badge = Badge()) badge->SetActive(foundNew);
  if (GameObject* finger = mTipsFinger.get()) finger->SetActive(false);
  if (!foundNew) return;
  // The saved flag limits the finger to the first time; later finds light only the badge.
  if (!save.firstTipsCollect) {
    save.firstTipsCollect = true;
    if (GameObject* finger = mTipsFinger.get()) finger->SetActive(true);
    if (GameObject* badge = Badge()) badge->SetActive(true);
  }
  FlyBuildingPictures();
  PunchCollectButton();
  // Cleared only now, because FlyBuildingPictures reads the indexes from it.
  _cacheListBuildingCollect.clear();
}

void UIHome::FlyBuildingPictures() {
  const BuildingsManager* buildings = BuildingsManager::Instance();
  UIImageFlyTo* fly = mImageFly.get();
  Button* button = mButtonCollect.get();
  Engine* e = Engine::Get();
  // Nothing draws the pictures without a renderer (a headless run): none is asked for.
  if (!buildings || !fly || !button || !e || !e->GetModule<Renderer>()) return;
  std::vector<std::shared_ptr<Texture2D>> pictures;
  // Buildings without a preview texture are left out.
  for (int index : _cacheListBuildingCollect)
    if (auto picture = buildings->GetBuildingPreviewTexture(index)) pictures.push_back(std::move(picture));
  fly->Emit(pictures, button->transform(), kPictureFlySeconds);
}

void UIHome::PunchCollectButton() {
  Button* button = mButtonCollect.get();
  if (!button) return;
  Ref<Transform> target(button->transform());
  // The 1.0 second wait is longer than the 0.8 seconds given for a picture's flight, so the button
  // punches after the flight time has passed.
  Tweens::DelayedCall(kPunchDelaySeconds, [target] {
    if (Transform* t = target.get())
      DOPunchScale(t, Vector3(0.2f, 0.1f, 0.0f), 0.5f, 10, 1.0f).SetTarget(t->gameObject());
  }).SetTarget(button->gameObject());
}

void UIHome::Close() {
  // Blocks presses while the exit animation is still playing.
  starting_ = true;
  if (auto* pop = GetComponent<UIPopAnimate>()) {
    pop->PopEnd();
    return;
  }
  gameObject()->SetActive(false);  // a home screen without its animation still gets out of the way
}
