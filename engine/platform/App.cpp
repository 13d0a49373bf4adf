/*
 * Owns the SDL subsystems, the window with its OpenGL context, and the quit signals, and turns SDL
 * events into engine input. Init starts events first, then video if a window or offscreen drawing
 * is wanted, then sensors; Shutdown undoes whatever part of that was reached. Each PumpEvents call
 * drains SDL's queue through HandleEvent, which updates window and pause state, offers events to
 * the hooks and hands the rest to TranslateInput. Quit requests are only recorded, for the main
 * loop to read through quitRequested.
 */
#include "engine/platform/App.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <csignal>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlKeyMap.h"

namespace engine {

namespace {

// SDL's own SIGINT handler turns the signal into a quit event, which only helps a loop that pumps
// events; ours works for every loop, and a second Ctrl-C still kills a stuck process.
volatile std::sig_atomic_t gSignalled = 0;
using SignalHandler = void (*)(int);
SignalHandler gPreviousInt = SIG_DFL;
SignalHandler gPreviousTerm = SIG_DFL;
bool gHandlersInstalled = false;

// Does no more than set a sig_atomic_t flag and reset the handler, since little else is allowed
// inside a signal handler.
extern "C" void OnQuitSignal(int sig) {
  gSignalled = 1;
  std::signal(sig, SIG_DFL);
}

void InstallSignalHandlers() {
  // A second install would save OnQuitSignal as the previous handler, and restoring would then put
  // back our own.
  if (gHandlersInstalled) return;
  gSignalled = 0;
  gPreviousInt = std::signal(SIGINT, OnQuitSignal);
  gPreviousTerm = std::signal(SIGTERM, OnQuitSignal);
  gHandlersInstalled = true;
}

void RestoreSignalHandlers() {
  if (!gHandlersInstalled) return;
  // SIG_ERR means the install failed and no earlier handler is known, so the default is used.
  std::signal(SIGINT, gPreviousInt == SIG_ERR ? SIG_DFL : gPreviousInt);
  std::signal(SIGTERM, gPreviousTerm == SIG_ERR ? SIG_DFL : gPreviousTerm);
  gHandlersInstalled = false;
}

GLVersion QueryGLVersion() {
  using GetIntegerv = void(APIENTRY*)(GLenum, GLint*);
  auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  GLVersion v;
  if (!get) return v;
  // Zeroed because a driver that does not know these queries leaves them unwritten; 0.0 then fails
  // the 3.3 check in CreateWindowAndContext.
  GLint major = 0, minor = 0;
  get(GL_MAJOR_VERSION, &major);
  get(GL_MINOR_VERSION, &minor);
  v.major = major;
  v.minor = minor;
  return v;
}

std::string GLString(GLenum name) {
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* s = get ? get(name) : nullptr;
  // Building a std::string from a null pointer is undefined, so a missing name becomes "?".
  return s ? reinterpret_cast<const char*>(s) : "?";
}

// The events a hook may keep from the game. Releases are left out, so a key or button that went
// down before a hook took over still comes up.
bool IsPress(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
         e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION || e.type == SDL_MOUSEWHEEL ||
         e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

// SDL counts left 1, middle 2, right 3; the engine uses left 0, right 1, middle 2. Other buttons
// give -1, which TranslateInput drops.
int EngineButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// A missing display is not a failure: the app carries on headless with fellBack_ set. False means
// that events could not start, or that video started but gave no usable window and context.
bool App::Init(const AppOptions& options) {
  if (initialized_) Shutdown();
  options_ = options;
  headless_ = true;
  fellBack_ = closeRequested_ = minimized_ = background_ = paused_ = msaa_ = false;
  focus_ = true;
  glVersion_ = {};

  // Must come before the event system starts, because SDL decides about its signal handlers at
  // that point.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches are handled as touches (the first one drives the primary pointer), so SDL must not
  // also turn them into mouse events, nor mouse drags into touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  InstallSignalHandlers();

  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Log::Error("SDL could not start its event system: {}", SDL_GetError());
    RestoreSignalHandlers();
    return false;
  }
  subsystems_ = SDL_INIT_EVENTS;
  initialized_ = true;

  // Plain headless runs never touch video. With offscreenGL they get a hidden window and a
  // context, yet headless_ stays true.
  if (!options.headless || options.offscreenGL) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Warning("no display; running headless ({})", SDL_GetError());
      fellBack_ = true;
    } else {
      subsystems_ |= SDL_INIT_VIDEO;
      if (!CreateWindowAndContext()) {
        Shutdown();
        return false;
      }
      headless_ = options.headless;
    }
  }
  // With no window to measure, the requested size stands in for both window and drawable.
  if (!window_) {
    drawableW_ = windowW_ = options.width;
    drawableH_ = windowH_ = options.height;
  }
  if (!headless_) OpenSensors();
  return true;
}

// SDL applies these attributes when the window is created, so each attempt needs a new window. A
// failed attempt leaves window_ and glContext_ null, ready for the next one.
bool App::TryCreateContext(bool msaa, std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa ? 4 : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.offscreenGL && options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    error = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  return true;
}

bool App::CreateWindowAndContext() {
  std::string error;
  bool made = false;
  if (options_.msaa) {
    made = TryCreateContext(true, error);
    msaa_ = made;
  }
  // Runs when multisampling was not asked for or could not be had; `error` then describes this
  // last attempt.
  if (!made) made = TryCreateContext(false, error);
  if (made) {
    glVersion_ = QueryGLVersion();
    // Compared as one number: 4.1 gives 41 and passes, 3.2 gives 32 and is refused.
    if (glVersion_.major * 10 + glVersion_.minor < 33) {
      error = "the driver gave " + std::to_string(glVersion_.major) + "." + std::to_string(glVersion_.minor);
      made = false;
    }
  }
  if (!made) {
    Log::Error("OpenGL 3.3 core profile is not supported here ({}); the game cannot draw", error);
    // After a version refusal both still exist; after a failed creation both are already null. The
    // context goes before the window it was made for.
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) SDL_DestroyWindow(window_);
    glContext_ = nullptr;
    window_ = nullptr;
    return false;
  }
  if (options_.msaa && !msaa_) Log::Info("4x multisampling unavailable; drawing without it");
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync)
    Log::Info("vsync unavailable: {}", SDL_GetError());
  UpdateSizes();
  Log::Info("window {}x{} (drawable {}x{}), OpenGL {}.{}{} on {}", windowW_, windowH_, drawableW_, drawableH_,
            glVersion_.major, glVersion_.minor, msaa_ ? " 4x MSAA" : "", GLString(GL_RENDERER));
  return true;
}

// Takes the first accelerometer that opens. Without one sensor_ stays null, and Init succeeds all
// the same.
void App::OpenSensors() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  subsystems_ |= SDL_INIT_SENSOR;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    sensor_ = SDL_SensorOpen(i);
    if (sensor_) break;
  }
}

// Also cleans up after an Init that stopped halfway, hence the null checks. Haptics, sensor,
// context and window go before the subsystems they rest on. Pause listeners and event hooks stay
// registered for a later Init.
void App::Shutdown() {
  Haptics::Shutdown();
  if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
  sensor_ = nullptr;
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  subsystems_ = 0;
  RestoreSignalHandlers();
  initialized_ = false;
  headless_ = true;
  paused_ = false;
  glVersion_ = {};
}

bool App::ShouldRender() { return glContext_ && !minimized_ && drawableW_ > 0 && drawableH_ > 0; }

// Stays true once set, until the next Init clears both flags.
bool App::quitRequested() { return closeRequested_ || gSignalled != 0; }

void App::PumpEvents() {
  if (initialized_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }
  // Comes after the queue is drained, so this frame's events are already injected. It also runs
  // when the app is not initialized.
  Input::BeginFrame();
}

void App::SwapBuffers() {
  if (window_ && glContext_) SDL_GL_SwapWindow(window_);
}

void App::SetTitle(const std::string& title) {
  options_.title = title;
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void App::ToggleFullscreen() {
  if (!window_ || headless_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning("fullscreen switch failed: {}", SDL_GetError());
  // Refreshed at once, as TranslateInput scales pointer positions by these sizes.
  UpdateSizes();
}

int App::AddPauseListener(std::function<void(bool)> listener) {
  // nextId_ is shared with the event hooks, so a listener and a hook do not get the same id.
  pauseListeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void App::RemovePauseListener(int id) {
  std::erase_if(pauseListeners_, [id](const auto& p) { return p.first == id; });
}

int App::AddEventHook(std::function<bool(const SDL_Event&)> hook) {
  hooks_.emplace_back(nextId_, std::move(hook));
  return nextId_++;
}

void App::RemoveEventHook(int id) {
  std::erase_if(hooks_, [id](const auto& p) { return p.first == id; });
}

bool App::RunHooks(const SDL_Event& e) {
  // A copy, so a hook may remove itself.
  auto hooks = hooks_;
  bool swallowed = false;
  for (auto& [id, hook] : hooks)
    if (hook(e)) {
      swallowed = true;
      break;
    }
  // The first hook to return true stops the later ones, whatever the event. Only a press is then
  // withheld from the game: a swallowed key-up still reaches TranslateInput.
  return swallowed && IsPress(e);
}

// Quit, background and sensor events return before the hooks. Window events reach the hooks after
// the app's own state is updated, and the hooks' answer is ignored.
void App::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: closeRequested_ = true; return;
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      UpdatePaused();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePaused();
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e);
      RunHooks(e);
      return;
    case SDL_SENSORUPDATE:
      // SDL reports the reaction to gravity in m/s^2 (upright reads +y); the game expects g with
      // gravity's own direction (upright reads -y).
      if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_)))
        Input::InjectAcceleration(Vector3(-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]) /
                                  SDL_STANDARD_GRAVITY);
      return;
    case SDL_KEYDOWN:
      // The repeat check stops a held F11 from flipping back and forth. The key still goes on to
      // the hooks and the input.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    default: break;
  }
  if (RunHooks(e)) return;
  TranslateInput(e);
}

void App::HandleWindowEvent(const SDL_Event& e) {
  if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focus_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focus_ = false; break;
    default: break;
  }
  // Runs for every event of this window, so a resize needs no case of its own.
  UpdateSizes();
  UpdatePaused();
}

void App::UpdateSizes() {
  if (!window_) return;
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
}

void App::UpdatePaused() {
  // A hidden capture window never has focus; only a window the player sees can pause the game.
  bool now = !headless_ && ((!focus_ && options_.pauseWhenUnfocused) || minimized_ || background_);
  // Listeners hear changes only: a window that is minimized and then loses focus pauses once.
  if (now == paused_) return;
  // Set before the calls, so an UpdatePaused from inside a listener with the same outcome returns
  // at once. The list is copied so that a listener may remove itself.
  paused_ = now;
  auto listeners = pauseListeners_;
  for (auto& [id, fn] : listeners) fn(now);
}

// Positions become drawable pixels with y counted from the bottom. With an 800x600 window and a
// 1600x1200 drawable, mouse (100, 50) becomes (200, 1100). Fingers arrive as fractions of the
// window, so (0.25, 0.25) becomes (400, 900).
void App::TranslateInput(const SDL_Event& e) {
  const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
  const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
  const float h = static_cast<float>(drawableH_);
  auto mouse = [&](int x, int y) { return Vector2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy); };
  auto finger = [&](float x, float y) { return Vector2(x * static_cast<float>(drawableW_), h - y * h); };

  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key is injected as one press.
      if (e.type == SDL_KEYDOWN && e.key.repeat) return;
      Input::InjectKey(KeyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      return;
    case SDL_TEXTINPUT: Input::InjectText(e.text.text); return;
    case SDL_TEXTEDITING: Input::InjectComposition(e.edit.text); return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = EngineButton(e.button.button);
      // Mouse events made from touches are skipped, since the finger cases below would count them
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || b < 0) return;
      Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, mouse(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectPointerMove(mouse(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // A flipped wheel reports its values negated; multiplying by -1 gives both settings the same
      // sign.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::InjectScroll(Vector2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
      return;
    }
    case SDL_FINGERDOWN:
      Input::InjectTouch(e.tfinger.fingerId, TouchPhase::Began, finger(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERMOTION:
      Input::InjectTouch(e.tfinger.fingerId, TouchPhase::Moved, finger(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERUP:
      Input::InjectTouch(e.tfinger.fingerId, TouchPhase::Ended, finger(e.tfinger.x, e.tfinger.y));
      return;
    default: return;
  }
}

}  // namespace engine
