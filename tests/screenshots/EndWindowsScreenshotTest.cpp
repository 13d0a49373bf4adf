/*
 * Opens the pause, extra-time, result and defeat windows one after another in an offscreen frame,
 * checks that their texts lie within the screen and writes each window to a PNG. Each size and
 * language is its own test case, and its run happens in a child process that reports back through
 * its exit code. In the child the platform comes up first, then the engine, the teams and the UI
 * root, then the language, and the four windows share that one scene. The engine is torn down
 * before the GL context.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Core.h"
#include "engine/platform/App.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAll.h"
#include "game/core/AgentManager.h"
#include "game/flow/GameSave.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGameDieOut.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/ui/screens/UIPopExtraTime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Shot {
  int width, height;
  const char* lang;
};

// The window sizes and languages the end windows must hold in: portrait, landscape, and the two
// scripts whose glyphs come from fallback fonts.
const Shot kShots[] = {{540, 960, "EN"}, {1280, 720, "EN"}, {540, 960, "JP"}, {540, 960, "KO"}};

// The match's ten teams as the registry holds them at the end.
void AddTeams(AgentManager& registry) {
  const char* names[] = {"Player",     "Rainbow Crew", "Bubble Dragons", "Happy Squad",    "Star Keepers",
                         "Panda Dash", "Hotpot Bros",  "Orange Soda",    "Flying Piglets", "Popping Candy Gang"};
  for (int id = 0; id < 10; ++id) {
    auto t = std::make_shared<TeamData>();
    t->teamId = id;
    t->name = names[id];
    // The player's 312 falls between team 2 (400 - 74 = 326) and team 3 (400 - 111 = 289); the
    // other counts drop from 363 for team 1 to 67 for team 9.
    t->childCount = id == 0 ? 312 : 400 - 37 * id;
    t->killCount = 9 - id;
    t->rank = id % 5;
    t->isDeath = id >= 8;
    t->teamColor = Color(0.1f * id, 0.8f - 0.06f * id, 1.0f - 0.08f * id, 1.0f);
    registry.AddTeam(t);
  }
}

// Every text of `window` that shows lies inside the screen: nothing cut off at this aspect.
void ExpectTextsOnScreen(GameObject* window, const std::string& what) {
  for (Text* text : window->GetComponentsInChildren<Text>()) {
    if (text->text.empty()) continue;
    Vector3 c[4];
    text->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 0 is the bottom left and corner 2 the top right, which is enough for an unrotated
    // rect. The half pixel absorbs rounding: at width 540 a right edge of 540.4 passes and 541
    // fails.
    const bool inside =
        c[0].x >= -0.5f && c[0].y >= -0.5f && c[2].x <= Screen::width() + 0.5f && c[2].y <= Screen::height() + 0.5f;
    EXPECT_TRUE(inside) << what << ": '" << text->text << "' at " << c[0] << " to " << c[2];
  }
}

size_t DistinctColours(const std::vector<uint8_t>& px) {
  std::set<uint32_t> seen;
  // Packs red, green and blue into one key and leaves alpha out. The bound on i + 3 makes an empty
  // image count as 0 colours.
  for (size_t i = 0; i + 3 < px.size(); i += 4) seen.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
  return seen.size();
}

// W selects the window to look up and `open` runs its Init. A failed ASSERT returns from this
// function only, so the caller still goes on to the next window.
template <class W, class Open>
void CaptureWindow(Renderer& renderer, Engine& e, const Shot& shot, const char* name, Open open) {
  UIManager* ui = UIManager::Instance();
  W* window = ui ? ui->GetWindow<W>() : nullptr;
  ASSERT_NE(window, nullptr) << name;
  open(*window);
  for (int f = 0; f < 90; ++f) e.Tick(1.0f / 60.0f);  // the pop and row animations have played
  const std::string what =
      std::string(name) + " " + shot.lang + " " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
  ExpectTextsOnScreen(window->gameObject(), what);

  const fs::path out = fs::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" /
                       (std::string("end_") + name + "_" + shot.lang + "_" + std::to_string(shot.width) + "x" +
                        std::to_string(shot.height) + ".png");
  fs::create_directories(out.parent_path());
  // A picture left by an earlier run must not pass for this one.
  fs::remove(out);
  renderer.RequestCapture(out.string(), 0.0);
  // The capture is served by ticking frames; the cap of ten turns a capture that never comes into
  // a failure instead of a hang.
  for (int f = 0; f < 10 && !renderer.captureDone(); ++f) e.Tick(1.0f / 60.0f);
  ASSERT_TRUE(renderer.captureSucceeded()) << what;
  int w = 0, h = 0;
  std::string error;
  const std::vector<uint8_t> px = ReadImageRgba(out.string(), w, h, error);
  ASSERT_EQ(w, shot.width) << error;
  EXPECT_GT(DistinctColours(px), 200u) << what << ": a drawn window, not a blank frame";
  // All four windows share one scene, so this one is hidden before the next is captured.
  window->gameObject()->SetActive(false);
}

// The four windows drawn in one window shape and language, each checked and written as a PNG.
void ShootEveryWindow(const Shot& shot) {
  AppOptions ao;
  ao.headless = true;
  ao.offscreenGL = true;
  ao.width = shot.width;
  ao.height = shot.height;
  ao.msaa = false;
  ASSERT_TRUE(App::Init(ao));
  ASSERT_NE(App::glContext(), nullptr) << "no GL context";
  Screen::SetSize(App::drawableWidth(), App::drawableHeight());
  // The process id keeps the saved data of children running side by side apart.
  const fs::path saveDir = fs::path(::testing::TempDir()) / ("tagalong-endshots-" + std::to_string(::getpid()));
  fs::create_directories(saveDir);
  Prefs::Open(saveDir / "prefs.json");
  {
    Time::Reset();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    // The engine lives in this inner block so that it is destroyed before the cache is cleared and
    // the GL context goes away.
    Engine e;
    Renderer* renderer = Renderer::Install(e);
    ASSERT_NE(renderer, nullptr);
    TweenManager::Install(e);
    UiSystem::Install(e);
    GameSave::Destroy();
    auto* registry = GameObject::Create("Agents")->AddComponent<AgentManager>();
    AddTeams(*registry);
    const GameObject* rootTemplate = Resources::LoadPrefab("ui/UIRoot");
    ASSERT_NE(rootTemplate, nullptr);
    InstantiateObject(rootTemplate, nullptr)->SetActive(true);
    e.Tick(1.0f / 60.0f);
    ASSERT_NE(QorUtils::I18n::I18N::Instance(), nullptr);
    // The language is set once the root has been through a frame, and another frame runs before
    // the first window opens.
    QorUtils::I18n::I18N::Instance()->setLanguage(shot.lang);
    e.Tick(1.0f / 60.0f);

    CaptureWindow<UIGamePaused>(*renderer, e, shot, "pause", [](UIGamePaused& w) { w.Init(); });
    CaptureWindow<UIPopExtraTime>(*renderer, e, shot, "extratime", [](UIPopExtraTime& w) { w.Init(nullptr); });
    CaptureWindow<UIGameResult>(*renderer, e, shot, "result", [](UIGameResult& w) { w.Init(); });
    CaptureWindow<UIGameDieOut>(*renderer, e, shot, "defeat", [](UIGameDieOut& w) { w.Init(3); });
  }
  GameSave::Destroy();
  Resources::ClearCache();  // its textures belong to this GL context
  fs::remove_all(saveDir);
  App::Shutdown();
}

class EndWindowsScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(EndWindowsScreenshot, EveryEndWindowFitsTheScreenInEveryShapeAndLanguage) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (run under scripts/run-xvfb)";
  // A window of another size needs a fresh process: the window and its GL context are made once.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failures recorded in the child are not seen by the parent, so HasFailure, which covers both
  // EXPECT and ASSERT, is turned into exit code 1 or 0.
  EXPECT_EXIT(
      {
        ShootEveryWindow(GetParam());
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Names each case after its shape, such as EN_540x960; gtest needs these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, EndWindowsScreenshot, ::testing::ValuesIn(kShots), [](const auto& info) {
  return std::string(info.param.lang) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
});

}  // namespace
