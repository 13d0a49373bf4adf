#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Core.h"
#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/windows/DevTools.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"

using namespace engine;

namespace {

// Needs an X server: run under scripts/run-xvfb.
class DevToolsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set (run under scripts/run-xvfb)";
    AppOptions o;
    o.vsync = false;
    ASSERT_TRUE(App::Init(o));
    ASSERT_FALSE(App::isHeadless());
    engine = std::make_unique<Engine>();
    tools = DevTools::Install(*engine, app);
    ASSERT_NE(tools, nullptr);
    TakeKeyboardFocus();
    SDL_SetEventFilter(DropFocusChanges, nullptr);
  }

  // Other tests open windows on the same X display at the same time and take the focus whenever
  // the server gets to it; a focus loss makes Dear ImGui clear the keys it holds, so a pushed
  // Return could vanish. The tests push every event they need, so the server's focus changes are
  // kept out for their duration.
  static int DropFocusChanges(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    const auto w = e->window.event;
    return w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_TAKE_FOCUS ? 0
                                                                                                                   : 1;
  }

  // The X server reports focus changes whenever it gets to them; one arriving mid-test makes
  // Dear ImGui drop the keys it holds (a pushed Return then never reaches the console). Take
  // the focus first and wait until it has arrived, so nothing changes hands during the test.
  static void TakeKeyboardFocus() {
    SDL_Window* w = App::sdlWindow();
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
    for (int i = 0; i < 400 && SDL_GetKeyboardFocus() != w; ++i) {
      App::PumpEvents();
      SDL_Delay(5);
    }
    App::PumpEvents();
  }
  void TearDown() override {
    SDL_SetEventFilter(nullptr, nullptr);
    engine.reset();
    App::Shutdown();
  }

  // One windowed frame over a black screen; returns the colour at a window point (top-left origin).
  std::array<uint8_t, 4> Frame(int x = 0, int y = 0) {
    App::PumpEvents();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine->Tick(1.0f / 60.0f);
    std::array<uint8_t, 4> px{};
    const float sx = static_cast<float>(App::drawableWidth()) / App::windowWidth();
    glReadPixels(static_cast<int>(x * sx), App::drawableHeight() - 1 - static_cast<int>(y * sx), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, px.data());
    App::SwapBuffers();
    return px;
  }

  static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.windowID = SDL_GetWindowID(App::sdlWindow());
    SDL_PushEvent(&e);
  }
  static void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(App::sdlWindow());
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    SDL_PushEvent(&e);
  }

  App app;
  std::unique_ptr<Engine> engine;
  DevTools* tools = nullptr;
};

TEST_F(DevToolsWindowTest, F1OpensTheConsoleOverTheGameAndTheGameDoesNotSeeTheKey) {
  // A point inside where the console opens the first time (along the bottom).
  const int x = static_cast<int>(200 * tools->scale()),
            y = App::windowHeight() - static_cast<int>(100 * tools->scale());
  auto dark = Frame(x, y);
  EXPECT_EQ(dark[0] + dark[1] + dark[2], 0) << "nothing drawn while every tool is closed";

  PushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
  std::array<uint8_t, 4> lit{};
  for (int i = 0; i < 3; ++i) lit = Frame(x, y);
  EXPECT_TRUE(tools->console.open);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1)) << "the toggle key is the tools' own";
  EXPECT_GT(lit[0] + lit[1] + lit[2], 0) << "the console window is drawn into the frame";

  PushKey(SDL_KEYUP, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
  PushText("`");
  auto closed = Frame(x, y);
  closed = Frame(x, y);
  EXPECT_FALSE(tools->console.open);
  EXPECT_EQ(closed[0] + closed[1] + closed[2], 0);
}

TEST_F(DevToolsWindowTest, TypedCommandsRunFromTheConsoleAndTheirKeysStayOutOfTheGame) {
  RegisterBuiltinCommands();
  tools->console.Toggle();
  Frame();
  Frame();  // the command line has the keyboard now
  PushText("echo hi");
  Frame();
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return)) << "the console had the keyboard";
  PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
  Frame();
  Frame();

  const auto& lines = tools->console.model().lines();
  auto has = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
  };
  EXPECT_TRUE(has("> echo hi"));
  EXPECT_TRUE(has("hi"));
  ASSERT_FALSE(tools->console.model().history().empty());
  EXPECT_EQ(tools->console.model().history().back(), "echo hi");
}

TEST_F(DevToolsWindowTest, OtherSwitchesToggleTheirToolsAndTheDebugViewOutlinesColliders) {
  PhysicsWorld::Install(*engine);
  RegisterRenderComponents();  // a camera without the renderer
  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->set_position(Vector3(0, 10, -10));
  camGo->transform()->LookAt(Vector3::zero);
  camGo->AddComponent<Camera>();
  GameObject::Create("Crate")->AddComponent<BoxCollider>();
  for (auto [sym, code] :
       {std::pair{SDLK_F2, SDL_SCANCODE_F2}, {SDLK_F3, SDL_SCANCODE_F3}, {SDLK_F4, SDL_SCANCODE_F4}}) {
    PushKey(SDL_KEYDOWN, sym, code);
    PushKey(SDL_KEYUP, sym, code);
  }
  Frame();
  Frame();
  EXPECT_TRUE(tools->inspector.open);
  EXPECT_TRUE(tools->debugView.enabled);
  EXPECT_TRUE(tools->stats.enabled);
  const auto& segments = tools->debugView.segments();
  ASSERT_GE(segments.size(), 4u) << "the crate's outline";
  for (const auto& seg : segments)
    for (const Vector2& p : {seg.a, seg.b}) {
      EXPECT_GT(p.x, 0);
      EXPECT_LT(p.x, App::windowWidth());
      EXPECT_GT(p.y, 0);
      EXPECT_LT(p.y, App::windowHeight());
    }
}

}  // namespace
