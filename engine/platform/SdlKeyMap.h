#pragma once
#include <cstdint>

#include "engine/platform/KeyCode.h"

namespace engine {

/// The engine key for an SDL key event (`sym` is the SDL_Keycode, `scancode` the SDL_Scancode);
/// None for keys the engine does not name.
KeyCode KeyCodeFromSdl(int32_t sym, int scancode);

}  // namespace engine
