#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

/// Every button below `window` calls `onButton` with its object's name when clicked: the way a
/// window's buttons reach its OnButtonDown. Buttons made later are not wired.
void WireWindowButtons(engine::GameObject* window, std::function<void(const std::string&)> onButton);
/// Switches every button below `window` on or off.
void SetWindowButtonsInteractable(engine::GameObject* window, bool on);
