/*
 * Drives the application layer with SDL events and checks what comes out as input state, pause
 * state and quit requests. The events are queued with SDL_PushEvent and take effect when
 * App::PumpEvents translates them, so a test pushes, pumps and then reads. The headless tests need
 * no display, while the windowed ones open a real window and are skipped if there is none. App and
 * Input are shared static state, which is why the tests shut App down again and the headless
 * fixture also resets Input.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Input.h"
#include "tests/engine/platform/ScopedEnv.h"

namespace engine {
namespace {

// Headless App: SDL runs without video, so events pushed here take the same translation path as
// a window's.
class HeadlessAppTest : public ::testing::Test {
 protected:
  // Input is reset on both sides of the App's lifetime, so a button left down by one test cannot
  // look pressed in the next. If Init fails here, the test body does not run but TearDown still
  // does.
  void SetUp() override {
    Input::Reset();
    AppOptions o;
    o.headless = true;
    ASSERT_TRUE(App::Init(o));
  }
  void TearDown() override {
    App::Shutdown();
    Input::Reset();
  }

  // Queues a mouse event in window coordinates, with y counted from the top. The which field tells
  // a real mouse (0 here) from SDL_TOUCH_MOUSEID, the mark SDL puts on mouse events it makes from
  // touches.
  static void PushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // Both the key symbol and the physical scancode are filled in, because the mapping test needs
  // them to disagree in one case.
  static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // SDL finger positions are fractions of the window from 0 to 1, not pixels, so the translation
  // has to scale them as well as flip y.
  static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
};

TEST_F(HeadlessAppTest, HasTheConfiguredScreenSizeAndNoWindow) {
  EXPECT_TRUE(App::isHeadless());
  EXPECT_FALSE(App::fellBackToHeadless());
  // SetUp changes nothing but the headless flag, so 540 by 960 is the default size. The position
  // checks below rely on it.
  EXPECT_EQ(App::drawableWidth(), 540);
  EXPECT_EQ(App::drawableHeight(), 960);
  EXPECT_EQ(App::glContext(), nullptr);
  EXPECT_FALSE(App::ShouldRender());
  EXPECT_FALSE(App::paused());
}

TEST_F(HeadlessAppTest, PlatformPositionsArriveWithTheOriginAtTheBottomLeft) {
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  App::PumpEvents();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The y axis is flipped against the height of 960: 960 - 20 = 940. The release at y 960
  // therefore lands on 0.
  EXPECT_EQ(Input::mousePosition, Vector2(10, 940));

  PushMouseButton(SDL_MOUSEBUTTONUP, 0, 960);
  App::PumpEvents();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition, Vector2(0, 0));

  PushFinger(SDL_FINGERDOWN, 42, 0.25f, 0.75f);
  App::PumpEvents();
  ASSERT_EQ(Input::touchCount, 1);
  // A touch at (0.25, 0.75) becomes 0.25 * 540 = 135 and (1 - 0.75) * 960 = 240. The mouse
  // position follows, because the first finger also acts as the primary pointer.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(135, 240));
  EXPECT_EQ(Input::mousePosition, Vector2(135, 240));

  PushFinger(SDL_FINGERMOTION, 42, 0.5f, 0.5f);
  // Motion and release arrive in the same pump. The phase reported is the last one, Ended, yet the
  // delta still covers the move from (135, 240) to (270, 480).
  PushFinger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  App::PumpEvents();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(135, 240));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(HeadlessAppTest, MouseEventsSynthesisedFromTouchesAreNotCountedTwice) {
  // The finger event already presses button 0, so counting SDL's mouse copy of the same touch
  // would register the press twice.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  App::PumpEvents();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(HeadlessAppTest, PlatformKeysMapToEngineKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    KeyCode expected;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, KeyCode::A},
      {SDLK_z, SDL_SCANCODE_Z, KeyCode::Z},
      {SDLK_7, SDL_SCANCODE_7, KeyCode::Alpha7},
      {SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
      {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
      // The key left of 1 opens the console whatever the layout prints on it.
      {static_cast<SDL_Keycode>(0xB2) /* ² */, SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    PushKey(SDL_KEYDOWN, c.sym, c.scancode);
    App::PumpEvents();
    EXPECT_TRUE(Input::GetKeyDown(c.expected));
    // The repeat and the release share one pump, so a repeat wrongly taken for a press would show
    // up next to the release. The release also leaves the key up for the next case.
    PushKey(SDL_KEYDOWN, c.sym, c.scancode, /*repeat=*/true);
    PushKey(SDL_KEYUP, c.sym, c.scancode);
    App::PumpEvents();
    EXPECT_FALSE(Input::GetKeyDown(c.expected));  // auto-repeat is not a new press
    EXPECT_TRUE(Input::GetKeyUp(c.expected));
  }
}

TEST_F(HeadlessAppTest, HooksSwallowPressesButNeverReleases) {
  int seen = 0;
  bool swallow = false;
  // The hook's return value decides whether the event is swallowed. The counter records each call,
  // which shows that the hook is offered releases too, even though it cannot hold them back.
  int id = App::AddEventHook([&](const SDL_Event&) {
    ++seen;
    return swallow;
  });
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  App::PumpEvents();
  ASSERT_TRUE(Input::GetMouseButton(0));

  // The console takes the keyboard and mouse while the button is held: the release still
  // reaches the game, so the button does not stay stuck down.
  swallow = true;
  PushMouseButton(SDL_MOUSEBUTTONUP, 5, 5);
  PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 6, 6, SDL_BUTTON_RIGHT);
  App::PumpEvents();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // One event came before swallowing was turned on and three after it. The count stays at 4 once
  // the hook is removed, although the key press then gets through.
  EXPECT_EQ(seen, 4);

  App::RemoveEventHook(id);
  PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
  App::PumpEvents();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(seen, 4);
}

TEST_F(HeadlessAppTest, QuitComesFromThePlatformOrFromSigint) {
  EXPECT_FALSE(App::quitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  App::PumpEvents();
  EXPECT_TRUE(App::quitRequested());

  // A headless loop may never pump events; Ctrl-C must stop it all the same.
  App::Shutdown();
  // A new Init must clear the earlier quit request, or the second half of this test would pass
  // without any signal.
  AppOptions o;
  o.headless = true;
  ASSERT_TRUE(App::Init(o));
  EXPECT_FALSE(App::quitRequested());
  // raise returns after the handler has run, so the flag can be read at once, with no PumpEvents
  // in between. Without a handler installed, the signal would end the test process.
  std::raise(SIGINT);
  EXPECT_TRUE(App::quitRequested());
}

TEST(AppTest, WithoutADisplayAWindowedRunFallsBackToHeadless) {
  // With both display variables removed and the driver pinned to x11, SDL has no display to open
  // and cannot pick another driver. The variables are scoped to this test.
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "x11");
  const int warnings = Log::Count(LogLevel::Warning);
  ASSERT_TRUE(App::Init(AppOptions{}));
  EXPECT_TRUE(App::fellBackToHeadless());
  EXPECT_TRUE(App::isHeadless());
  EXPECT_EQ(App::drawableWidth(), 540);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
  bool found = false;
  // rfind with a start of 0 matches at the beginning of the text or not at all, so this is a
  // prefix test.
  for (const LogLine& l : Log::Lines()) found |= l.text.rfind("no display; running headless", 0) == 0;
  EXPECT_TRUE(found);
  App::Shutdown();
}

// Queues a window event addressed to the App's own window, so App::Init must have opened one
// first. The window manager is not involved; the state changes when the event is pumped.
void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(App::sdlWindow());
  e.window.event = what;
  SDL_PushEvent(&e);
}

// Needs an X server: run under scripts/run-xvfb.
class WindowedAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so App::Shutdown
    // is also called when Init never was.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set (run under scripts/run-xvfb)";
  }
  void TearDown() override { App::Shutdown(); }
};

TEST_F(WindowedAppTest, OpensAPortraitWindowWithAGL33CoreContext) {
  ASSERT_TRUE(App::Init(AppOptions{}));
  EXPECT_FALSE(App::isHeadless());
  ASSERT_NE(App::glContext(), nullptr);
  GLVersion v = App::glVersion();
  // Folds the version into one number for the comparison, so 3.3 gives 33 and 4.1 gives 41.
  EXPECT_GE(v.major * 10 + v.minor, 33);
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
  EXPECT_EQ(App::windowWidth(), 540);
  EXPECT_EQ(App::windowHeight(), 960);
  // The drawable is measured in pixels and can be larger than the window on a high-density
  // display, so this is a lower bound.
  EXPECT_GE(App::drawableWidth(), 540);
  EXPECT_TRUE(App::ShouldRender());
  EXPECT_TRUE(SDL_GetWindowFlags(App::sdlWindow()) & SDL_WINDOW_RESIZABLE);
  App::PumpEvents();
  App::SwapBuffers();
  EXPECT_FALSE(App::quitRequested());
}

TEST_F(WindowedAppTest, LosingFocusPausesUntilFocusReturns) {
  ASSERT_TRUE(App::Init(AppOptions{}));
  std::vector<bool> heard;
  int id = App::AddPauseListener([&](bool p) { heard.push_back(p); });
  App::PumpEvents();
  heard.clear();  // whatever the window manager did on mapping the window
  // If the window was already paused at this point, losing focus changes nothing and the listener
  // may hear a different sequence. The exact sequence is therefore checked only from an unpaused
  // start.
  const bool before = App::paused();

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  App::PumpEvents();
  EXPECT_TRUE(App::paused());
  EXPECT_FALSE(App::HasFocus());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  App::PumpEvents();
  EXPECT_FALSE(App::paused());
  if (!before) {
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  }

  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  App::PumpEvents();
  EXPECT_TRUE(App::IsMinimized());
  EXPECT_FALSE(App::ShouldRender());
  EXPECT_TRUE(App::paused());
  App::RemovePauseListener(id);
}

TEST_F(WindowedAppTest, AnUnattendedWindowIgnoresFocusButStillPausesWhenMinimised) {
  AppOptions o;
  // This option separates focus from pausing: HasFocus still turns false, but only minimising
  // pauses the App.
  o.pauseWhenUnfocused = false;
  ASSERT_TRUE(App::Init(o));
  App::PumpEvents();  // whatever the window manager did on mapping the window
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  App::PumpEvents();
  EXPECT_FALSE(App::HasFocus());
  EXPECT_FALSE(App::paused());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  App::PumpEvents();
  EXPECT_TRUE(App::paused());
}

TEST_F(WindowedAppTest, OffscreenContextForCapturesHasNoVisibleWindowAndNeverPauses) {
  AppOptions o;
  o.headless = true;
  // This combination still counts as headless, yet it has a GL context behind a hidden window, so
  // ShouldRender is true here and false in a plain headless run.
  o.offscreenGL = true;
  ASSERT_TRUE(App::Init(o));
  EXPECT_TRUE(App::isHeadless());
  ASSERT_NE(App::glContext(), nullptr);
  EXPECT_TRUE(App::ShouldRender());
  EXPECT_TRUE(SDL_GetWindowFlags(App::sdlWindow()) & SDL_WINDOW_HIDDEN);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(App::sdlWindow());
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  App::PumpEvents();
  // pauseWhenUnfocused is left at its default, under which a visible window does pause on this
  // event.
  EXPECT_FALSE(App::paused());
}

}  // namespace
}  // namespace engine
