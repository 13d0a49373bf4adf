#pragma once
// A hidden SDL window with a GL 3.3 core context for tests and benchmarks that draw without the
// App. One per process: GPU objects cached by shaders and meshes belong to it.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

namespace engine::testing {

class GlTestContext {
 public:
  /// The shared context at the given size (made on first call), or null when there is no display
  /// or no GL 3.3; `why` says which.
  static GlTestContext* Get(int width, int height, std::string* why = nullptr) {
    static GlTestContext ctx;
    if (!ctx.tried_) ctx.Open(width, height);
    if (!ctx.window_) {
      if (why) *why = ctx.error_;
      return nullptr;
    }
    SDL_SetWindowSize(ctx.window_, width, height);
    SDL_GL_MakeCurrent(ctx.window_, ctx.context_);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(ctx.window_, &w, &h);
    Screen::SetSize(w, h);
    return &ctx;
  }
  void Swap() { SDL_GL_SwapWindow(window_); }
  ~GlTestContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (tried_) SDL_Quit();
  }

 private:
  void Open(int width, int height) {
    tried_ = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      error_ = "no DISPLAY (run under scripts/run-xvfb)";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("tagalong-test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error_ = std::string("window: ") + SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error_ = std::string("GL 3.3 core context: ") + SDL_GetError();
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return;
    }
    SDL_GL_SetSwapInterval(0);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

/// Default lighting without fog, and a camera 6 m before the origin looking at it along +z.
inline Camera* CameraBeforeOrigin() {
  RenderSettings::Reset();
  RenderSettings::fog = false;
  auto* go = GameObject::Create("Cam");
  go->transform()->set_position(Vector3(0, 0, -6));
  return go->AddComponent<Camera>();
}

/// One pixel of an RGBA read-back, rows from the bottom.
struct Rgb {
  int r, g, b;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline Rgb PixelAt(const std::vector<uint8_t>& px, int width, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

}  // namespace engine::testing

/// Skips the current test when no GL context can be had; otherwise sets `var` to the context.
#define TAGALONG_REQUIRE_GL(var, w, h)                                       \
  std::string tagalong_gl_why;                                               \
  auto* var = ::engine::testing::GlTestContext::Get(w, h, &tagalong_gl_why); \
  if (!var) GTEST_SKIP() << tagalong_gl_why
