#pragma once
// Raw platform events for the developer tools (ImGui's platform backend wants SDL's own events
// and window). Game code never includes this; it reads Input.
#include <SDL.h>

#include "engine/platform/App.h"
