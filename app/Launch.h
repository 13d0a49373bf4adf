#pragma once
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tagalong {

/// Everything the command line can ask of a run.
struct LaunchOptions {
  bool headless = false;
  float frameDt = 1.0f / 60.0f;  // seconds per frame in headless runs
  std::string saveDir;           // where the preferences file lives ("" = the platform's folder)
  std::string assetsDir;         // "" = the build's assets
  std::optional<unsigned long long> engineSeed;
  std::vector<std::string> exec;  // console commands run in order before the first frame
  double quitAfter = -1;          // simulated seconds; < 0 = never
  std::string scene = "GameMini";
  std::string logFile;
  int windowWidth = 540, windowHeight = 960;
  std::string screenshot;  // write the frame at `screenshotAt` seconds as PNG, then quit
  double screenshotAt = 0;
  std::optional<int> seed;       // locks the match seed of every match
  int matches = 0;               // play this many matches, each ending in ResetGame, then exit; 0 = no limit
  bool autostart = false;        // press start once the home screen would show
  std::optional<bool> autoplay;  // the automatic player steers; unset = on headless, off in a window
  std::string dumpState;         // write teams, agents, ring and save data as JSON here at the end
  std::string lang;              // language code stored for the localisation
  // The automatic player watches the extra-time video, or declines it (unset: it watches, except in
  // the frame benchmark, which times the match as the clock runs out).
  std::optional<bool> takeExtraTime;
  bool meta = true;          // the automatic player buys upgrades and picks skins between matches
  std::string ads;           // desktop ad bridge: "none" or "simulator" ("" = the ad settings' default)
  int analyticsLog = -1;     // analytics to the data folder's file: 1 on, 0 off, -1 only in a window
  bool watchAds = false;     // a simulated viewer watches every simulated ad to its end
  std::string quality;       // drawing quality stored for the renderer: auto, low, medium, high
  bool benchFrames = false;  // play one seeded match with the automatic player, print frame times
};

/// The language codes --lang accepts.
const std::vector<std::string>& LanguageCodes();

/// Declares the flags on the parser.
void AddLaunchFlags(CLI::App& cli, LaunchOptions& options);
/// Runs the game until it quits; returns the process exit status.
int Run(const LaunchOptions& options);

}  // namespace tagalong
