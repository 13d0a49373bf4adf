#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Workers {
  std::mutex making;  // held while contexts are made (SDL's share setting is global)
  std::mutex listed;  // the list and the count of growths under way
  std::condition_variable grew;
  int growing = 0, growingTo = 0;
  SDL_Window* window = nullptr;
  SDL_GLContext main = nullptr;
  std::vector<SDL_GLContext> contexts;
};
Workers& TheWorkers() {
  static Workers workers;
  return workers;
}

// Makes contexts sharing with the one current on this thread until there are `count`.
void MakeUpTo(Workers& w, int count) {
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  for (;;) {
    {
      std::lock_guard lock(w.listed);
      if (static_cast<int>(w.contexts.size()) >= count) break;
    }
    SDL_GLContext made = SDL_GL_CreateContext(w.window);  // current here once made
    SDL_GL_MakeCurrent(w.window, current);
    if (!made) break;
    std::lock_guard lock(w.listed);
    w.contexts.push_back(made);
    w.grew.notify_all();
  }
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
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
  {
    // A growth under way makes them: whoever binds one waits for it.
    std::lock_guard lock(w.listed);
    if (w.growing > 0 && w.growingTo >= count) return count;
  }
  std::lock_guard making(w.making);
  MakeUpTo(w, count);
  std::lock_guard lock(w.listed);
  return static_cast<int>(w.contexts.size());
}

void WorkerGlContexts::ExpectGrowth(int count) {
  Workers& w = TheWorkers();
  std::lock_guard lock(w.listed);
  ++w.growing;
  w.growingTo = std::max(w.growingTo, count);
}

void WorkerGlContexts::GrowFromCurrent(int count) {
  Workers& w = TheWorkers();
  if (SDL_GL_GetCurrentContext() && w.window) {
    std::lock_guard making(w.making);
    MakeUpTo(w, count);
  }
  std::lock_guard lock(w.listed);
  if (--w.growing == 0) w.growingTo = 0;
  w.grew.notify_all();
}

bool WorkerGlContexts::Bind(int index) {
  Workers& w = TheWorkers();
  SDL_GLContext context = nullptr;
  {
    std::unique_lock lock(w.listed);
    w.grew.wait(lock, [&] { return index < static_cast<int>(w.contexts.size()) || w.growing == 0; });
    if (index < 0 || index >= static_cast<int>(w.contexts.size())) return false;
    context = w.contexts[static_cast<size_t>(index)];
  }
  return SDL_GL_MakeCurrent(w.window, context) == 0;
}

void WorkerGlContexts::Unbind() {
  SDL_GL_MakeCurrent(TheWorkers().window, nullptr);
  // SDL keeps the current context (and any error text) per thread until told the thread is done.
  SDL_TLSCleanup();
}

void WorkerGlContexts::DestroyAll() {
  Workers& w = TheWorkers();
  std::lock_guard making(w.making);
  std::lock_guard lock(w.listed);
  for (SDL_GLContext c : w.contexts) SDL_GL_DeleteContext(c);
  w.contexts.clear();
  w.main = nullptr, w.window = nullptr;
}

}  // namespace engine
