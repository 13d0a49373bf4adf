#pragma once
#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line as the developer console shows it.
struct LogLine {
  LogLevel level;
  std::string text;
  double time;  // realtimeSinceStartup when it was logged
};

/// The engine's log on spdlog: stderr (and a file when asked), plus a ring buffer the console reads.
class Log {
 public:
  /// Sends one line to every sink.
  static void Write(LogLevel level, const std::string& text);

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  /// Logs a warning only the first time `key` is seen, so missing content is reported once.
  static void WarningOnce(const std::string& key, const std::string& text);

  /// Lines kept for the console, oldest first (at most `kKeptLines`).
  static std::vector<LogLine> Lines();
  /// Counts lines ever written at a level; tests use it to check that a fault was reported.
  static int Count(LogLevel level);
  /// Also write every line to a file; false (and an error line) when it cannot be opened.
  static bool AddFileSink(const std::string& path);
  /// Minimum level printed to stderr (the ring buffer keeps everything).
  static void SetStderrLevel(LogLevel level);
  /// Nothing to stderr at all (fuzzers, whose own reports must stay readable).
  static void MuteStderr();
  /// Called for every line (the console window uses it to scroll).
  static void SetListener(std::function<void(const LogLine&)> listener);
  /// Forgets the once-keys and counters (between tests).
  static void ResetForTests();

  static constexpr size_t kKeptLines = 2000;
};

}  // namespace engine
