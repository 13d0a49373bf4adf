#include "app/Launch.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Core.h"
#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/devtools/windows/DevTools.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/render/FrameTimeRecorder.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/MetaPlanner.h"
#include "game/autoplay/WindowPilot.h"
#include "game/flow/HeadlessMatchRunner.h"
#include "game/flow/MatchModules.h"
#include "game/services/SdkBridges.h"
#include "game/services/sim/AdSimulator.h"

namespace tagalong {
using namespace engine;
namespace fs = std::filesystem;

const std::vector<std::string>& LanguageCodes() {
  static const std::vector<std::string> codes = {"EN", "ZH", "TW", "RU", "ES", "PT", "FR", "DE", "JP", "KO"};
  return codes;
}

namespace {

// A number in [lo, hi]. CLI::Range lets NaN through (every comparison with it is false), and a
// NaN or a vanishing frame time never reaches the time a run should stop at.
CLI::Validator FiniteBetween(double lo, double hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi)
          return fmt::format("'{}' is not a number from {} to {}", text, lo, hi);
        return {};
      },
      fmt::format("NUMBER in [{} - {}]", lo, hi));
}

// The log file must be one we can append to: spdlog would throw at start-up otherwise.
std::string WritableLogFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "'" + path + "' is a folder, not a file";
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return "cannot write '" + path + "': " + std::strerror(errno);
  std::fclose(f);
  return {};
}

// "WIDTHxHEIGHT" with both parts whole numbers in range (sscanf would overflow silently).
bool ParseWindowSize(const std::string& size, int& w, int& h) {
  const size_t x = size.find('x');
  if (x == std::string::npos) return false;
  auto part = [&](size_t from, size_t to, int& out) {
    auto [p, ec] = std::from_chars(size.data() + from, size.data() + to, out);
    return ec == std::errc() && p == size.data() + to && out >= 64 && out <= 16384;
  };
  return part(0, x, w) && part(x + 1, size.size(), h);
}

}  // namespace

void AddLaunchFlags(CLI::App& cli, LaunchOptions& o) {
  constexpr double kLongestRun = 86400;  // simulated seconds: a day
  cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
  cli.add_option("--frame-dt", o.frameDt, "Seconds per frame in headless runs (default 1/60)")
      ->check(FiniteBetween(0.001, 1.0));
  cli.add_option("--save-dir", o.saveDir, "Folder for the preferences file");
  cli.add_option("--assets", o.assetsDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
  cli.add_option("--engine-seed", o.engineSeed, "Seed of the engine's random source for visual choices");
  // One command per --exec; a bare --exec would otherwise take the flags after it as commands.
  cli.add_option("--exec", o.exec, "Console command to run before the first frame (repeatable)")
      ->expected(1)
      ->allow_extra_args(false)
      ->take_all()
      ->check(
          [](const std::string& command) -> std::string {
            if (command.rfind("--", 0) == 0) return "needs a command; '" + command + "' is a flag";
            return {};
          },
          "COMMAND");
  cli.add_option("--quit-after", o.quitAfter, "Stop after this many simulated seconds")
      ->check(FiniteBetween(0, kLongestRun));
  cli.add_option("--scene", o.scene, "Scene to start in (default GameMini)");
  cli.add_option("--log-file", o.logFile, "Also write the log to this file")->check(WritableLogFile);
  cli.add_option_function<std::string>(
      "--window",
      [&o](const std::string& size) {
        int w = 0, h = 0;
        if (!ParseWindowSize(size, w, h)) throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 540x960");
        o.windowWidth = w;
        o.windowHeight = h;
      },
      "Window size in screen units, WIDTHxHEIGHT (default 540x960)");
  cli.add_option("--screenshot", o.screenshot, "Write one frame as PNG to this file, then quit");
  cli.add_option("--at", o.screenshotAt, "Game time in seconds of the --screenshot frame (default 0)")
      ->check(FiniteBetween(0, kLongestRun));
  cli.add_option("--seed", o.seed, "Lock the match seed of every match to N")->check(CLI::NonNegativeNumber);
  cli.add_option("--matches", o.matches, "Play N matches, each ending in a reset, then exit")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--autostart", o.autostart, "Start the match as soon as the home screen shows");
  // A plain flag would store false when absent, turning the headless default off.
  cli.add_flag_function(
      "--autoplay,!--no-autoplay", [&o](std::int64_t n) { o.autoplay = n > 0; },
      "Let the automatic player steer the leader (default: on headless, off in a window)");
  cli.add_option("--dump-state", o.dumpState, "At the end, write teams, agents, ring and save data as JSON to FILE");
  cli.add_option("--lang", o.lang, "Language of the game's texts (EN ZH TW RU ES PT FR DE JP KO)")
      ->check(CLI::IsMember(LanguageCodes()));
  cli.add_option_function<std::string>(
         "--extra-time", [&o](const std::string& choice) { o.takeExtraTime = choice == "take"; },
         "What the automatic player does with the extra-time offer: take (default but with "
         "--bench-frames) or decline")
      ->check(CLI::IsMember({"take", "decline"}));
  cli.add_flag("!--no-meta", o.meta, "The automatic player leaves coins and skins alone between matches");
  cli.add_option("--ads", o.ads, "Desktop ads: none or simulator (default: simulator in a window, none headless)")
      ->check(CLI::IsMember({"none", "simulator"}));
  cli.add_flag_function(
      "--analytics-log,!--no-analytics-log", [&o](std::int64_t n) { o.analyticsLog = n > 0 ? 1 : 0; },
      "Write analytics events to analytics.jsonl in the data folder (default: in a window only)");
  cli.add_flag("--watch-ads", o.watchAds, "Watch every simulated video to its end and close every simulated ad");
  cli.add_option("--quality", o.quality, "Drawing quality, saved: auto (by the renderer), low, medium, high")
      ->check(CLI::IsMember({"auto", "low", "medium", "high"}));
  cli.add_flag("--bench-frames", o.benchFrames,
               "Play one match (seed 7 unless --seed) with the automatic player and print frame-time percentiles");
  cli.callback([&o] {
    if (o.benchFrames) {
      o.autostart = true;
      o.autoplay = true;
      o.matches = std::max(o.matches, 1);
      if (!o.seed) o.seed = 7;
    }
    // Headless, nothing else presses start: the run would wait for ever.
    if (o.headless && o.matches > 0 && !o.autostart)
      throw CLI::ValidationError("--matches", "a headless run needs --autostart to start its matches");
  });
}

namespace {

bool StartPlatform(const LaunchOptions& o) {
  AppOptions ao;
  ao.headless = o.headless;
  ao.width = o.windowWidth;
  ao.height = o.windowHeight;
  ao.frameDt = o.frameDt;
  ao.offscreenGL = o.headless && !o.screenshot.empty();  // a headless capture still needs GL
  ao.msaa = false;  // the renderer multisamples the 3D view itself, as the quality setting asks
  // A capture or a demo played by the automatic player runs unattended, often on a display
  // without a window manager, where focus can go and never come back.
  ao.pauseWhenUnfocused = o.screenshot.empty() && !o.autoplay.value_or(false);
  if (App::Init(ao)) return true;
  Log::Error("could not open a window; running headless");
  ao.headless = true;
  ao.offscreenGL = false;
  return App::Init(ao);
}

void InstallModules(Engine& engine) {
  InstallMatchModules(engine, App::isInitialized() && !App::isHeadless());
  if (App::glContext()) Renderer::Install(engine);
  UiSystem::Install(engine);  // layout and pointer events run headless too; drawing needs GL
  if (!App::isHeadless()) {
    App app;  // the developer tools draw last, over the game and its UI
    DevTools::Install(engine, app);
  }
}

fs::path SaveFolder(const LaunchOptions& o) {
  if (!o.saveDir.empty()) Device::SetPersistentDataPath(o.saveDir);
  return Device::persistentDataPath();
}

std::unique_ptr<HeadlessMatchRunner> MakeRunner(const LaunchOptions& o, bool repeatable) {
  // Runs that must repeat (headless ones, the frame benchmark) always get one: their time-seeded
  // draws must repeat even without a match loop.
  if (!repeatable && o.matches <= 0 && !o.autostart && o.dumpState.empty() && !o.seed) return nullptr;
  HeadlessMatchOptions ho;
  ho.matches = o.matches;
  ho.seed = o.seed;
  ho.autostart = o.autostart;
  ho.engineSeed = o.engineSeed.value_or(1);
  ho.repeatableTimeSeeds = repeatable;
  ho.dumpStatePath = o.dumpState;
  return std::make_unique<HeadlessMatchRunner>(ho, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
}

bool ShouldStop(const LaunchOptions& o, const Engine& e) {
  if (e.quitRequested || App::quitRequested()) return true;
  // Float frame times sum a hair short (150 steps of 0.02 s make 2.9999999 s): within a tenth of a
  // millisecond counts as due, far below any frame time, so a run never stops a frame early.
  constexpr double kDueSlack = 1e-4;
  return o.quitAfter >= 0 && Time::unscaledTime + kDueSlack >= o.quitAfter;
}

constexpr float kBenchFrameSeconds = 1.0f / 30.0f;

// The frame benchmark times the match itself: from its first frame to its last, without the
// home screen before it or the end windows after it.
bool BenchFramesDone(const LaunchOptions& o, const HeadlessMatchRunner& runner, FrameTimeRecorder& frames,
                     bool& spanStarted) {
  if (!spanStarted && runner.playing()) {
    frames.StartSpan();
    spanStarted = true;
  }
  return static_cast<int>(runner.lines().size()) >= o.matches;
}

}  // namespace

int Run(const LaunchOptions& o) {
  if (!o.logFile.empty() && !Log::AddFileSink(o.logFile)) return 2;
  if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
  if (!StartPlatform(o)) return 1;
  // A fixed frame time when nothing is shown: runs repeat exactly whatever the machine's speed.
  const bool fixedStep = App::isHeadless();
  // The frame benchmark steps the game a 30 fps frame at a time however long a frame takes, so
  // every run plays the same match and its frame times say whether that match holds 30 fps.
  const bool benchStep = o.benchFrames && !fixedStep;
  Screen::SetSize(App::drawableWidth(), App::drawableHeight());
  // A window draws its pictures in the first frame: decode them while the scene loads.
  Texture2D::decodeOnWorkers = App::glContext() && !App::isHeadless();

  int status = 0;
  {
    Engine engine;
    Random::InitState(o.engineSeed.value_or(1));
    Prefs::Open(SaveFolder(o) / "prefs.json");
    if (!o.lang.empty()) Prefs::SetString("game_language", o.lang);        // read by the localisation
    if (!o.quality.empty()) Prefs::SetString(kQualityPrefKey, o.quality);  // read by the renderer
    InstallModules(engine);
    SdkBridges::InstallForLaunch(engine, App::isHeadless(), o.ads, o.analyticsLog);
    // The automatic player looks at the ads it meets as a player does: it closes interstitials and
    // watches the videos it asked for, so no ad is left over its match.
    AdSimulator::autoWatch = o.watchAds || o.autoplay.value_or(fixedStep);
    RegisterBuiltinCommands();
    FrameTimeRecorder* frameTimes = o.benchFrames ? FrameTimeRecorder::Install(engine) : nullptr;
    Renderer* renderer = engine.GetModule<Renderer>();
    if (!o.screenshot.empty()) {
      if (renderer) {
        renderer->RequestCapture(o.screenshot, o.screenshotAt);
      } else {
        Log::Error("--screenshot needs a GL context; none could be made");
        status = 1;
      }
    }

    if (o.autoplay.value_or(fixedStep)) {
      AutoPlayer* bot = AutoPlayer::Spawn();  // survives the reloads between matches
      WindowPilot* pilot = bot ? bot->GetComponent<WindowPilot>() : nullptr;
      if (pilot) pilot->takeExtraTime = o.takeExtraTime.value_or(!o.benchFrames);
      if (bot && o.meta) {
        Ref<MetaPlanner> planner(bot->gameObject()->AddComponent<MetaPlanner>());
        // The choices between matches are made before the pilot presses start.
        if (pilot)
          pilot->readyToStart = [planner] {
            const MetaPlanner* p = planner.get();
            return !p || !p->Pending();
          };
      }
    }
    std::unique_ptr<HeadlessMatchRunner> runner = MakeRunner(o, fixedStep || benchStep);
    if (runner) runner->BeforeFirstScene();
    if (!SceneManager::LoadSceneImmediate(o.scene)) Log::Error("starting without a scene");
    for (const auto& line : o.exec) {
      CommandResult r = Commands::Execute(line);
      if (!r.output.empty()) std::printf("%s\n", r.output.c_str());
    }
    std::fflush(stdout);

    // A software rasteriser draws each frame while the next frame's logic runs.
    const bool presentLate = renderer && renderer->PresentLate([] {
      if (App::ShouldRender()) App::SwapBuffers();
    });
    bool benchSpanStarted = false;
    // Offscreen frames cost a software rasteriser as much as shown ones: a headless capture draws
    // only the last second before its frame, enough for trails and particles to be as they look.
    const bool headlessCapture = App::isHeadless() && renderer && !o.screenshot.empty();
    constexpr double kCaptureLeadInSeconds = 1.0;
    auto last = std::chrono::steady_clock::now();
    while (status == 0 && !ShouldStop(o, engine)) {
      App::PumpEvents();
      auto now = std::chrono::steady_clock::now();
      float measured = std::chrono::duration<float>(now - last).count();
      last = now;
      if (App::paused()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        continue;
      }
      if (!fixedStep) Screen::SetSize(App::drawableWidth(), App::drawableHeight());
      if (headlessCapture) engine.drawFrames = Time::time + kCaptureLeadInSeconds >= o.screenshotAt;
      engine.Tick(fixedStep ? o.frameDt : benchStep ? kBenchFrameSeconds : std::min(measured, 0.1f));
      if (presentLate)
        renderer->EndFrame();
      else if (App::ShouldRender())
        App::SwapBuffers();
      if (runner) {
        runner->AfterFrame();
        if (runner->status() != 0) status = 1;
        if (runner->finished() && o.matches > 0) break;
        if (frameTimes && BenchFramesDone(o, *runner, *frameTimes, benchSpanStarted)) break;
      }
      if (renderer && !o.screenshot.empty() && renderer->captureDone()) {
        if (!renderer->captureSucceeded()) status = 1;
        break;
      }
    }
    if (runner && !runner->WriteDump()) status = 1;
    // Quitting leaves the scene as a scene change does, so what its objects write on leaving
    // (the collect city's reveal, its reports) is not lost with the process.
    engine.ResetScene();
    if (frameTimes) std::printf("%s", frameTimes->Report().c_str());
    Log::Info("exiting after {} frames, {:.2f} s simulated", Time::frameCount, Time::unscaledTime);
  }
  App::Shutdown();
  return status;
}

}  // namespace tagalong
