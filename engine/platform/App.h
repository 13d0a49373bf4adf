#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Only the developer tools see raw platform events (AppEvents.h); everyone else gets Input.
union SDL_Event;
struct SDL_Window;

namespace engine {

/// How the process presents itself: a window with a GL context, or nothing.
struct AppOptions {
  bool headless = false;
  int width = 540;  // window size in screen units (headless: the screen size game logic assumes)
  int height = 960;
  float frameDt = 1.0f / 60.0f;  // seconds per frame of a headless run
  bool vsync = true;
  bool msaa = true;                // ask for 4x multisampling, quietly do without when refused
  bool offscreenGL = false;        // headless with a hidden window and a GL context (captures under Xvfb)
  bool pauseWhenUnfocused = true;  // off for unattended runs: nobody would give the focus back
  std::string title = "Tagalong";
};

/// The OpenGL version of the context actually made.
struct GLVersion {
  int major = 0;
  int minor = 0;
};

/// The process's window, GL context and event pump. One per process; everything is static.
///
/// Losing focus (or being minimised or sent to the background) pauses the game the way a phone
/// app pauses: `paused()` turns true, pause listeners hear it (audio goes quiet), and the main
/// loop keeps pumping events but skips the engine's frames until focus comes back.
class App {
 public:
  /// Opens the window and GL 3.3 core context (or sets up headless). False when the GL version
  /// is unsupported or SDL cannot start; a missing display falls back to headless and succeeds.
  static bool Init(const AppOptions& options);
  /// Closes the window and context and stops the SDL subsystems Init started.
  static void Shutdown();

  /// Reads every pending platform event into Input, then starts Input's frame. Call first in a frame.
  static void PumpEvents();
  /// Presents the frame drawn into the window's back buffer.
  static void SwapBuffers();

  /// True after Init until Shutdown.
  static bool isInitialized() { return initialized_; }
  /// True when there is no visible window (asked for, or fallen back to).
  static bool isHeadless() { return headless_; }
  /// True when a window was asked for but no display was available.
  static bool fellBackToHeadless() { return fellBack_; }
  /// Size of the GL framebuffer in pixels (headless: the configured screen size).
  static int drawableWidth() { return drawableW_; }
  static int drawableHeight() { return drawableH_; }
  /// Size of the window in screen units (differs from the drawable on high-DPI screens).
  static int windowWidth() { return windowW_; }
  static int windowHeight() { return windowH_; }
  /// True while the window is minimised.
  static bool IsMinimized() { return minimized_; }
  /// True when a frame drawn now can be seen: a GL context, not minimised, not zero-sized.
  static bool ShouldRender();
  /// True while the window has keyboard focus (assumed until the platform says otherwise).
  static bool HasFocus() { return focus_; }
  /// True while the game should not advance (focus lost, minimised, in the background).
  static bool paused() { return paused_; }
  /// True once the window was closed, the platform asked to terminate or SIGINT/SIGTERM arrived.
  static bool quitRequested();
  /// Asks the main loop to stop.
  static void RequestQuit() { closeRequested_ = true; }

  /// The SDL GL context (null headless without offscreenGL).
  static void* glContext() { return glContext_; }
  /// The version of the context made by Init (0.0 without one).
  static GLVersion glVersion() { return glVersion_; }
  /// True when the context has 4x multisampling.
  static bool hasMsaa() { return msaa_; }
  /// The options Init was given.
  static const AppOptions& options() { return options_; }
  /// Changes the window's title.
  static void SetTitle(const std::string& title);
  /// Switches between a window and desktop fullscreen (F11).
  static void ToggleFullscreen();

  /// Adds a listener told `true` when the game pauses and `false` when it resumes; returns its id.
  static int AddPauseListener(std::function<void(bool paused)> listener);
  /// Removes a pause listener by id.
  static void RemovePauseListener(int id);

  /// Engine-internal (developer console): sees every raw event before Input; returning true
  /// swallows a press, motion, wheel or text event. Releases and window events always go through,
  /// so nothing stays held and the window state stays right. Returns the hook's id.
  static int AddEventHook(std::function<bool(const SDL_Event&)> hook);
  /// Removes an event hook by id.
  static void RemoveEventHook(int id);
  /// Engine-internal: the SDL window (null headless).
  static SDL_Window* sdlWindow() { return window_; }

 private:
  static bool CreateWindowAndContext();
  static bool TryCreateContext(bool msaa, std::string& error);
  static void OpenSensors();
  static void HandleEvent(const SDL_Event& e);
  static void HandleWindowEvent(const SDL_Event& e);
  static bool RunHooks(const SDL_Event& e);
  static void TranslateInput(const SDL_Event& e);
  static void UpdateSizes();
  static void UpdatePaused();

  static inline AppOptions options_;
  static inline bool initialized_ = false;
  static inline bool headless_ = true;
  static inline bool fellBack_ = false;
  static inline bool closeRequested_ = false;
  static inline bool minimized_ = false;
  static inline bool focus_ = true;
  static inline bool background_ = false;
  static inline bool paused_ = false;
  static inline bool msaa_ = false;
  static inline int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
  static inline unsigned subsystems_ = 0;
  static inline SDL_Window* window_ = nullptr;
  static inline void* glContext_ = nullptr;
  static inline GLVersion glVersion_;
  static inline void* sensor_ = nullptr;
  static inline int nextId_ = 1;
  static inline std::vector<std::pair<int, std::function<bool(const SDL_Event&)>>> hooks_;
  static inline std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
};

}  // namespace engine
