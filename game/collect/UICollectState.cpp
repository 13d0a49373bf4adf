/*
 * Keeps the panel in step with the save and with BuildingViewManager, and passes button presses on
 * to that manager. Progress is pulled from GameSave at start and again on each
 * OnUpdateCollectState event, while the focus icon is polled every frame. The city shown is held
 * in the manager's sceneId, so the arrows change it there first and then refresh the panel from
 * it.
 */
#include "game/collect/UICollectState.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIAtlasFrame.h"
#include "engine/ui/UiTweens.h"
#include "game/collect/BuildingManager.h"
#include "game/collect/BuildingViewManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/UnlockBuildingState.h"
#include "game/ui/kit/UIRollNumber.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/ScreenServices.h"
#include "game/utils/MyRandom.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

using CollectMode::UICollectState;
ENGINE_COMPONENT(UICollectState);

namespace CollectMode {

namespace {

// An unset reference is skipped, so a panel may lack some of these widgets.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void UICollectState::Awake() {
  WireWindowButtons(gameObject(), [this](const std::string& type) { OnButtonDown(type); });
}

void UICollectState::Start() {
  // Bar and number are zeroed before UpdateCollectState, so both run up from nothing when the
  // panel opens.
  if (Image* fill = mProgressBarFill.get()) fill->fillAmount = 0.0f;
  if (UIRollNumber* number = mProgressNumber.get()) number->ForceSetValue(0.0f);
  Show(mHelpTipsBar, false);
  UpdateCollectState();
  UpdateSceneState();
  // The view manager has already started this visit's reveal; asking again would run it twice.
}

void UICollectState::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnUpdateCollectState, this, &UICollectState::UpdateCollectState);
  Commands::Register(kTestUnlockCommand, "Collects ten random buildings of the collection city and reveals them",
                     [this] {
                       TestUnlock();
                       return std::string("testunlock: ten buildings to reveal");
                     });
}

// Undoes both registrations of OnEnable. The command's lambda holds this, so leaving it registered
// would let it run on a panel that is gone.
void UICollectState::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnUpdateCollectState, this, &UICollectState::UpdateCollectState);
  Commands::Unregister(kTestUnlockCommand);
}

void UICollectState::UpdateCollectState() {
  const float p = GameSave::GetBuildingUnlockProgress();
  if (Image* fill = mProgressBarFill.get()) UiTweens::DOFillAmount(fill, p, kProgressSeconds);
  if (UIRollNumber* number = mProgressNumber.get()) number->set_targetValue(p);
}

void UICollectState::UpdateSceneState() {
  const BuildingViewManager* view = BuildingViewManager::Instance();
  // Without a view manager the panel shows itself as for city 0.
  const bool first = !view || view->sceneId == 0;
  Show(mRightButton, first);
  Show(mProgressBarRoot, first);
  Show(mLeftButton, !first);
  Show(mLockState, !first);
}

void UICollectState::Update() {
  const BuildingViewManager* view = BuildingViewManager::Instance();
  if (UIFrameIndex* mode = mSwitchMode.get()) {
    const int wanted = view && view->isFocusToBuilding ? 1 : 0;
    // Sets the index only on a change, not on every frame.
    if (mode->index() != wanted) mode->set_index(wanted);
  }
  GameObject* help = mHelpTipsBar.get();
  // The press that opened the tips must not close them in the same frame.
  if (help && help->activeSelf() && Input::GetMouseButtonDown(0) && !Tweens::IsTweening(TweenTag(help)))
    help->SetActive(false);
}

// The click sound plays for every name, including one that no branch handles.
void UICollectState::OnButtonDown(const std::string& type) {
  PlayButtonSound("btn_click");
  BuildingViewManager* view = BuildingViewManager::Instance();
  if (type == "show_help_tips") {
    if (GameObject* help = mHelpTipsBar.get()) {
      help->SetActive(true);
      // Starts with no width but full height, so the tips unfold sideways over half a second.
      help->transform()->set_localScale(Vector3(0.0f, 1.0f, 1.0f));
      DOScale(help->transform(), Vector3::one, kHelpGrowSeconds);
    }
  } else if (type == "next_scene") {
    ReportEvent("unlockbuild");
    if (view) {
      // Clamped to the two cities: from 0 it goes to 1, and from 1 it stays there. sceneId has to
      // be set before UpdateScene and UpdateSceneState, which both work from it.
      view->sceneId = std::min(view->sceneId + 1, 1);
      view->UpdateScene();
    }
    UpdateSceneState();
  } else if (type == "pre_scene") {
    if (view) {
      view->sceneId = std::max(view->sceneId - 1, 0);
      view->UpdateScene();
    }
    UpdateSceneState();
  } else if (type == "close") {
    if (!view) return;
    // Back works in two steps: the first press leaves a focused building for the overview, and a
    // press in the overview goes home.
    if (view->isFocusToBuilding)
      view->ResumeCamera(false);
    else
      view->GoBackHome();
  }
}

// Draws with repetition and without looking at a building's present state, so ten draws may touch
// fewer than ten buildings and may include ones already won.
void UICollectState::TestUnlock() {
  const BuildingManager* buildings = BuildingManager::Instance();
  const int count = buildings ? buildings->count() : 0;
  if (count == 0) return;
  std::vector<int>& save = GameSave::Data().unlockBuildings;
  for (int k = 0; k < kTestUnlockCount; ++k) {
    const int n = MyRandom::Range(0, count);
    GameSave::UnlockBuilding(n);
    // Overwrites the state after UnlockBuilding, so even a building revealed earlier is set back
    // to this one. The size is read anew on each pass, and a number beyond the list is left out.
    if (n < static_cast<int>(save.size())) save[n] = static_cast<int>(UnlockBuildingState::HAS_COLLECT_ENTER_HOME);
  }
  // Runs once after the loop, so the whole batch is taken up together.
  if (BuildingViewManager* view = BuildingViewManager::Instance()) view->UpdateBuildingState();
}

}  // namespace CollectMode
