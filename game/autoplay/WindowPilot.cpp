#include "game/autoplay/WindowPilot.h"

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/services/sim/AdSimulator.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIPopRankUp.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGameDieOut.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/ui/screens/UIPopExtraTime.h"

using namespace engine;

ENGINE_COMPONENT(WindowPilot);

namespace {
// The centre of a button on screen (overlay canvases: world space is screen pixels).
Vector2 ScreenCentre(GameObject* go) {
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return Vector2::zero;
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

Button* ButtonNamed(GameObject* window, const std::string& name) {
  for (Button* b : window->GetComponentsInChildren<Button>(false))
    if (b->gameObject()->name() == name) return b;
  return nullptr;
}
}  // namespace

WindowPilot* WindowPilot::Find() {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  for (Transform* root : e->Roots(Engine::kDontDestroyOnLoadScene))
    if (auto* pilot = root->gameObject()->GetComponent<WindowPilot>(); pilot && !root->gameObject()->isDestroying())
      return pilot;
  return nullptr;
}

WindowPilot* WindowPilot::EnsureStarter() {
  WindowPilot* pilot = Find();
  if (!pilot) {
    GameObject* go = GameObject::Create("[WindowPilot]");
    Object::DontDestroyOnLoad(go);
    pilot = go->AddComponent<WindowPilot>();
    pilot->pressEndWindows = false;  // nobody asked for the rest of the automatic player
  }
  pilot->pressStart = true;
  return pilot;
}

WindowPilot::Wanted WindowPilot::EndWindow() const {
  const UIManager* ui = UIManager::Instance();
  if (!ui || !pressEndWindows) return {};
  if (auto* w = ui->FindOpenWindow<UIPopExtraTime>())
    return {w->gameObject(), takeExtraTime ? "video" : "close", readSeconds};
  if (auto* w = ui->FindOpenWindow<UIGamePaused>()) return {w->gameObject(), "close", readSeconds};
  if (auto* w = ui->FindOpenWindow<UIGameResult>()) return {w->gameObject(), "close", readSeconds};
  if (auto* w = ui->FindOpenWindow<UIGameDieOut>()) return {w->gameObject(), "close", readSeconds};
  return {};
}

WindowPilot::Wanted WindowPilot::HomeStart() const {
  const UIManager* ui = UIManager::Instance();
  const LevelManager* level = LevelManager::Instance();
  if (!ui || !pressStart || !level || level->GameReady) return {};
  // A rank-up over the home screen is read and closed first: start lies under it.
  if (auto* w = ui->FindOpenWindow<UIPopRankUp>()) return {w->gameObject(), "close", readSeconds};
  UIHome* home = ui->FindOpenWindow<UIHome>();
  if (!home || (readyToStart && !readyToStart())) return {};
  return {home->gameObject(), "start", 0.0f};  // at once: that is what starting matches means
}

WindowPilot::Wanted WindowPilot::Choose() const {
  // While the touch blocker is up (the rank bar filling) no press gets through: wait for it to
  // go, then press at once, so the click lands on the same frame however long it was up.
  if (const UIManager* ui = UIManager::Instance(); ui && ui->mUILockMask && ui->mUILockMask->activeInHierarchy())
    return {};
  Wanted w = EndWindow();
  return w.window ? w : HomeStart();
}

std::string WindowPilot::WantedButton() const { return Choose().button; }

void WindowPilot::OnDisable() {
  if (pressed_) Input::InjectPointerUp(at_);
  pressed_ = false;
}

void WindowPilot::Update() {
  if (pressed_) {  // a click is a press in one frame and its release in the next
    Input::InjectPointerUp(at_);
    pressed_ = false;
    looked_ = pressedAfter_ - retrySeconds;
    return;
  }
  // A simulated ad over the game takes every press; whoever watches ads closes it, and the
  // windows below get a fresh look afterwards.
  if (const AdSimulator* ads = AdSimulator::Existing(); ads && (ads->videoOpen() || ads->interstitialOpen())) {
    looked_ = 0.0f;
    return;
  }
  const Wanted wanted = Choose();
  if (!wanted.window) {
    windowId_ = 0;
    return;
  }
  const int id = wanted.window->GetInstanceID();
  if (id != windowId_) {
    windowId_ = id;
    looked_ = 0.0f;
  }
  looked_ += Time::unscaledDeltaTime;
  if (looked_ < wanted.readSeconds) return;
  // A video is asked for once; pressing again while it plays would only ask the window again.
  if (wanted.button == "video" && videoAskedOn_ == id) return;
  Button* button = ButtonNamed(wanted.window, wanted.button);
  if (!button || !button->IsInteractable()) return;
  if (wanted.button == "video") videoAskedOn_ = id;
  pressedAfter_ = wanted.readSeconds;
  Press(*button, *wanted.window);
}

void WindowPilot::Press(Button& button, GameObject& window) {
  at_ = ScreenCentre(button.gameObject());
  Log::Info("automatic player: presses \"{}\" on {} at {:.2f} s", button.gameObject()->name(), window.name(),
            Time::time);
  Input::InjectPointerDown(at_);
  pressed_ = true;
}
