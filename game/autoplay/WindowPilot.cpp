#include "game/autoplay/WindowPilot.h"

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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

GameObject* WindowPilot::OpenWindow() const {
  const UIManager* ui = UIManager::Instance();
  if (!ui) return nullptr;
  if (auto* w = ui->FindOpenWindow<UIPopExtraTime>()) return w->gameObject();
  if (auto* w = ui->FindOpenWindow<UIGamePaused>()) return w->gameObject();
  if (auto* w = ui->FindOpenWindow<UIGameResult>()) return w->gameObject();
  if (auto* w = ui->FindOpenWindow<UIGameDieOut>()) return w->gameObject();
  return nullptr;
}

std::string WindowPilot::WantedButton() const {
  GameObject* window = OpenWindow();
  if (!window) return {};
  if (window->GetComponent<UIPopExtraTime>()) return takeExtraTime ? "video" : "close";
  return "close";
}

void WindowPilot::OnDisable() {
  if (pressed_) Input::InjectPointerUp(at_);
  pressed_ = false;
}

void WindowPilot::Update() {
  if (pressed_) {  // a click is a press in one frame and its release in the next
    Input::InjectPointerUp(at_);
    pressed_ = false;
    looked_ = readSeconds - retrySeconds;
    return;
  }
  GameObject* window = OpenWindow();
  if (!window) {
    windowId_ = 0;
    return;
  }
  if (window->GetInstanceID() != windowId_) {
    windowId_ = window->GetInstanceID();
    looked_ = 0.0f;
  }
  looked_ += Time::unscaledDeltaTime;
  if (looked_ < readSeconds) return;
  Button* button = ButtonNamed(window, WantedButton());
  if (!button || !button->IsInteractable()) return;
  at_ = ScreenCentre(button->gameObject());
  Log::Info("automatic player: presses \"{}\" on {} at {:.2f} s", button->gameObject()->name(), window->name(),
            Time::time);
  Input::InjectPointerDown(at_);
  pressed_ = true;
}
