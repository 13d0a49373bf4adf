#pragma once
#include <cstdint>

#include "engine/devtools/windows/ConsoleWindow.h"
#include "engine/devtools/windows/DebugView.h"
#include "engine/devtools/windows/InspectorWindow.h"
#include "engine/devtools/windows/StatsOverlay.h"

union SDL_Event;

namespace engine {

class App;
class Engine;

/// The developer tools on Dear ImGui, over the game in the window: console (backquote or F1),
/// inspector (F2), debug view of colliders, navigation polygons and agent paths (F3) and the
/// stats overlay (F4). Windowed runs only; nothing of it exists headless.
///
/// The tools draw on FrameStep::DrawDevTools, after the scene and the game's UI, whatever the order
/// of installation; the main loop then swaps buffers after Tick as usual.
class DevTools {
 public:
  /// Starts ImGui on the app's window and GL context, hooks raw events, the log and the render
  /// phase; the engine owns the result. Null (one log line) when there is no window to draw in.
  /// A second call returns the first installation.
  static DevTools* Install(Engine& engine, App& app);
  /// The installation of the running engine, or null.
  static DevTools* Get();
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  /// Draws one frame of the tools into the window's framebuffer (the render step calls it).
  void Draw();
  /// Sees a raw event before the game; true swallows it (toggle keys, and input aimed at an open
  /// tools window).
  bool HandleEvent(const SDL_Event& e);

  ConsoleWindow console;
  InspectorWindow inspector;
  StatsOverlay stats;
  DebugView debugView;

  /// DPI factor the style and fonts were built for.
  float scale() const { return scale_; }

 private:
  explicit DevTools(Engine& engine);
  bool Start();
  void BuildStyleAndFonts();
  bool AnyWindowOpen() const { return console.open || inspector.open; }

  Engine& engine_;
  float scale_ = 1.0f;
  int hookId_ = 0;
  bool started_ = false;
  uint32_t toggleTextUntil_ = 0;  // the toggle key's own character is not typed into the console
};

}  // namespace engine
