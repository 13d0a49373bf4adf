#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Workers {
  std::mutex mutex;  // the list, and SDL's share setting while contexts are made
  SDL_Window* window = nullptr;
  SDL_GLContext main = nullptr;
  std::vector<SDL_GLContext> contexts;
};
Workers& TheWorkers() {
  static Workers workers;
  return workers;
}
}  // namespace

bool HasGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

bool IsGlEs() { return HasGlContext() && !epoxy_is_desktop_gl(); }

int WorkerGlContexts::Ensure(int count) {
  Workers& w = TheWorkers();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!current || !window) return 0;
  if (w.main != current) {
    DestroyAll();
    w.main = current, w.window = window;
  }
  std::lock_guard lock(w.mutex);
  // New contexts take the attributes the main one was made with, and share its objects.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  while (static_cast<int>(w.contexts.size()) < count) {
    SDL_GLContext made = SDL_GL_CreateContext(window);  // current here once made
    SDL_GL_MakeCurrent(window, current);
    if (!made) break;
    w.contexts.push_back(made);
  }
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  return static_cast<int>(w.contexts.size());
}

void WorkerGlContexts::GrowFromCurrent(int count) {
  Workers& w = TheWorkers();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (!current || !w.window) return;
  std::lock_guard lock(w.mutex);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  while (static_cast<int>(w.contexts.size()) < count) {
    SDL_GLContext made = SDL_GL_CreateContext(w.window);
    SDL_GL_MakeCurrent(w.window, current);
    if (!made) break;
    w.contexts.push_back(made);
  }
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
}

bool WorkerGlContexts::Bind(int index) {
  Workers& w = TheWorkers();
  SDL_GLContext context = nullptr;
  {
    std::lock_guard lock(w.mutex);
    if (index < 0 || index >= static_cast<int>(w.contexts.size())) return false;
    context = w.contexts[static_cast<size_t>(index)];
  }
  return SDL_GL_MakeCurrent(w.window, context) == 0;
}

void WorkerGlContexts::Unbind() { SDL_GL_MakeCurrent(TheWorkers().window, nullptr); }

void WorkerGlContexts::DestroyAll() {
  Workers& w = TheWorkers();
  std::lock_guard lock(w.mutex);
  for (SDL_GLContext c : w.contexts) SDL_GL_DeleteContext(c);
  w.contexts.clear();
  w.main = nullptr, w.window = nullptr;
}

}  // namespace engine
