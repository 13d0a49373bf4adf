#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

bool HasGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

bool IsGlEs() { return HasGlContext() && !epoxy_is_desktop_gl(); }

}  // namespace engine
