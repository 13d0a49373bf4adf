#pragma once
#include <functional>

/// The screens and the match camera the flow controller drives. Each registers its entry when it
/// is created, resolving its target when called (the scene is rebuilt between matches); an empty
/// entry means that piece is not in the scene, and the step that needs it does nothing. This is
/// what lets a headless match run the whole flow without any window.
struct FlowScreens {
  std::function<void(bool)> lockUserTouch;     // the window manager's touch blocker
  std::function<void()> resetCameraOffset;     // the match camera's offset back to zero
  std::function<void()> closeHome;             // the home window's Close
  std::function<void(bool)> setMainHudActive;  // the main HUD window shown or hidden
  std::function<void()> openPause;             // the half-time pause window's Init
  std::function<void(int)> openDefeat;         // the defeat window's Init(killByTeamId)
  std::function<void()> openResult;            // the result window's Init

  /// The entries in use for this process.
  static FlowScreens& Current() {
    static FlowScreens screens;
    return screens;
  }
};
