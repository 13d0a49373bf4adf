/*
 * Takes a screenshot through Loom and follows it to the disk and to the share service. The request
 * is made between two frames, and the path appears once the second has been drawn. The engine and
 * GL context are then shut down, and the file's name, folder, size and pixels are checked from
 * what was written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/services/Loom.h"
#include "game/services/zol/IZolShareBridge.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stands in for the share service and records each path, so the test can check both what was
// shared and how often.
struct RecordingShare : ZOL::IZolShareBridge {
  std::vector<std::string> shared;
  void ShareScreenShot(const std::string& path) override { shared.push_back(path); }
};

TEST(ScreenCaptureScreenshot, TheRenderedFrameIsWrittenToTheDataFolderUnderItsTimeAndShared) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY (run under scripts/run-xvfb)";
  AppOptions ao;
  ao.headless = true;
  ao.offscreenGL = true;
  ao.width = 270;
  ao.height = 480;
  ao.msaa = false;
  ASSERT_TRUE(App::Init(ao));
  if (!App::glContext()) {
    // Init has already succeeded here, so it is undone before the skip.
    App::Shutdown();
    GTEST_SKIP() << "no GL context";
  }
  Screen::SetSize(App::drawableWidth(), App::drawableHeight());
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-capture-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Device::SetPersistentDataPath(dir.string());
  std::string path;
  // Declared outside the engine's block because the engine is handed a plain pointer to it.
  RecordingShare share;
  {
    Time::Reset();
    Engine e;
    ASSERT_NE(Renderer::Install(e), nullptr);
    e.services().Provide<ZOL::IZolShareBridge>(&share);
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = Color(0.9f, 0.2f, 0.1f);
    ZOL::Loom* loom = ZOL::Loom::Current();
    ASSERT_NE(loom, nullptr);
    e.Tick(1.0f / 60.0f);
    loom->GenerateScreenShot();
    EXPECT_TRUE(loom->GetPath().empty());  // nothing before the frame is drawn
    e.Tick(1.0f / 60.0f);
    // Copied out while the engine still exists.
    path = loom->GetPath();
  }
  Device::SetPersistentDataPath("");
  App::Shutdown();
  const std::string name = fs::path(path).filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(screencapture\d{18}\.png)"))) << name;
  EXPECT_EQ(fs::path(path).parent_path(), dir);
  // Comparing whole lists also proves that the picture was shared exactly once.
  EXPECT_EQ(share.shared, std::vector<std::string>{path});
  int w = 0, h = 0;
  std::string error;
  std::vector<uint8_t> px = ReadImageRgba(path, w, h, error);
  ASSERT_EQ(w, 270) << error;
  ASSERT_EQ(h, 480);
  // Byte offset of the centre pixel: (240 * 270 + 135) * 4 = 259740. Only the background is there,
  // with red 0.9 near 230 and blue 0.1 near 26.
  const size_t middle = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_GT(px[middle], 200) << "the camera's red background";
  EXPECT_LT(px[middle + 2], 60);
  EXPECT_EQ(px[middle + 3], 255);
  fs::remove_all(dir);
}

}  // namespace
