#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Core.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/MatchModules.h"
#include "game/ui/home/UIHome.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The game in a real window on the X display, fed mouse events through SDL's queue as a player's
// mouse would feed them.
class HomeScreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY (run under scripts/run-xvfb)";
    AppOptions o;
    o.vsync = false;
    o.msaa = false;
    o.pauseWhenUnfocused = false;
    ASSERT_TRUE(App::Init(o));
    ASSERT_FALSE(App::isHeadless());
    // The X server's own pointer rests in the middle of its screen, inside the window, and its
    // enter and motion events can reach a busy machine late: between a click this test pushes and
    // the frame that reads it, moving the release off the button. Park it outside the window.
    SDL_WarpMouseGlobal(0, 0);
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-home-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    GameSave::Destroy();
    QorEvents::GlobalEvent::Dispose();
    GameManager::hasInited = false;
    Input::Reset();
    Time::Reset();
    Screen::SetSize(App::drawableWidth(), App::drawableHeight());
    engine_ = std::make_unique<Engine>();
    InstallMatchModules(*engine_, /*openAudioDevice=*/false);
    renderer_ = Renderer::Install(*engine_);
    UiSystem::Install(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    QorEvents::GlobalEvent::Dispose();
    App::Shutdown();
    Input::Reset();
    fs::remove_all(dir_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      App::PumpEvents();
      engine_->Tick(1.0f / 60.0f);
      App::SwapBuffers();
    }
  }
  // A screen point (pixels, bottom-left origin) as SDL's window coordinates (top-left origin).
  static void PushMouse(Uint32 type, const Vector2& screen) {
    const float perPixel = static_cast<float>(App::windowWidth()) / App::drawableWidth();
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(screen.x * perPixel);
      e.motion.y = static_cast<int>((App::drawableHeight() - screen.y) * perPixel);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(screen.x * perPixel);
      e.button.y = static_cast<int>((App::drawableHeight() - screen.y) * perPixel);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  static Vector2 CentreOf(GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
  }
  static bool MatchRunning() {
    const LevelManager* level = LevelManager::Instance();
    return level && level->GameReady;
  }
  UIHome* Home() const {
    GameObject* go = GameObject::Find("UIHome");
    return go ? go->GetComponent<UIHome>() : nullptr;
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  Renderer* renderer_ = nullptr;
};

TEST_F(HomeScreenWindowTest, AClickOnStartBeginsTheMatchAndADragOnTheCityDoesNot) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
  const fs::path shot = fs::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / "home.png";
  fs::create_directories(shot.parent_path());
  if (renderer_) renderer_->RequestCapture(shot.string(), 0.6);
  Frames(45);  // the capture at 0.6 s
  Frames(90);  // the rank bar holds every touch while it fills, until 1.5 s
  UIHome* home = Home();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->gameObject()->activeInHierarchy()) << "the game opens on the home screen";
  if (renderer_) {
    int w = 0, h = 0;
    std::string error;
    const std::vector<uint8_t> px = ReadImageRgba(shot.string(), w, h, error);
    ASSERT_FALSE(px.empty()) << error;
    // The start button is drawn where the layout puts it: green below its label.
    Transform* start = home->transform()->Find("Safe/Fit/Content/start");
    Vector3 c[4];
    start->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    const int x = static_cast<int>((c[0].x + c[2].x) * 0.5f);
    const int y = static_cast<int>(c[0].y + (c[2].y - c[0].y) * 0.15f);  // rows from the bottom, as on screen
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    EXPECT_GT(px[i + 1], px[i] + 60) << "green start button at " << x << "," << y;
    EXPECT_GT(px[i + 1], px[i + 2] + 40) << "green start button at " << x << "," << y;
  }

  // A drag across the city below the buttons: the leader stays put, no match.
  const Vector2 city(Screen::width() * 0.5f, Screen::height() * 0.12f);
  PushMouse(SDL_MOUSEBUTTONDOWN, city);
  Frames(2);
  PushMouse(SDL_MOUSEMOTION, Vector2(city.x + 80, city.y + 40));
  Frames(2);
  PushMouse(SDL_MOUSEBUTTONUP, Vector2(city.x + 80, city.y + 40));
  Frames(10);
  EXPECT_FALSE(MatchRunning()) << "a drag before start starts nothing";

  const Vector2 startAt = CentreOf(home->transform()->Find("Safe/Fit/Content/start")->gameObject());
  PushMouse(SDL_MOUSEBUTTONDOWN, startAt);
  Frames(2);
  PushMouse(SDL_MOUSEBUTTONUP, startAt);
  Frames(2);
  EXPECT_TRUE(MatchRunning()) << "one click on start begins the match";
  EXPECT_EQ(GameSave::Data().playCount, 1);
  Frames(40);
  EXPECT_EQ(Home(), nullptr) << "the home screen closed";
}

}  // namespace

TEST_F(HomeScreenWindowTest, EachNewBuildingsPictureFliesToTheCollectButton) {
  GameSave::Data().unlockBuildings = {1, 0, 1, 2};  // two collapsed in matches since the last look
  GameSave::Save();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
  Frames(2);
  UIHome* home = Home();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->mImageFly.get(), nullptr);
  EXPECT_EQ(home->mImageFly->flyingCount(), 2);
  Frames(120);
  EXPECT_EQ(home->mImageFly->flyingCount(), 0) << "both arrived";
}
